#include "engine/scene/QyRampMultiPointBezier2D.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyRampMultiPointBezier2D::QyRampMultiPointBezier2D() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyRampMultiPointBezier2D* QyRampMultiPointBezier2D::CreateNew() {
  return new QyRampMultiPointBezier2D;
}

QyClassDesc* QyRampMultiPointBezier2D::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyRampMultiPointBezier2D::RegisterClass() {
  StaticClassDesc()->Register("QyRampMultiPointBezier2D", QyDefRamp::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'B', 'T')}, QyRampManager::Find(), 332, 256,
                              new QyRampMultiPointBezier2D);
}
