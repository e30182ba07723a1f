#include "engine/scene/QyDefRampMultiPointBezier1D.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampMultiPointBezier1D::QyDefRampMultiPointBezier1D() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRampMultiPointBezier1D* QyDefRampMultiPointBezier1D::CreateNew() {
  return new QyDefRampMultiPointBezier1D;
}

QyClassDesc* QyDefRampMultiPointBezier1D::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRampMultiPointBezier1D::RegisterClass() {
  StaticClassDesc()->Register("QyDefRampMultiPointBezier1D", QyDefRamp::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'B', 'O')}, QyRampManager::Find(), 304, 256,
                              new QyDefRampMultiPointBezier1D);
}
