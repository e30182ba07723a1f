#include "engine/scene/QyDefRampMultiPointLinear.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampMultiPointLinear::QyDefRampMultiPointLinear() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRampMultiPointLinear* QyDefRampMultiPointLinear::CreateNew() {
  return new QyDefRampMultiPointLinear;
}

QyClassDesc* QyDefRampMultiPointLinear::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRampMultiPointLinear::RegisterClass() {
  StaticClassDesc()->Register("QyDefRampMultiPointLinear", QyDefRamp::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'M', 'L')}, QyRampManager::Find(), 280, 256,
                              new QyDefRampMultiPointLinear);
}
