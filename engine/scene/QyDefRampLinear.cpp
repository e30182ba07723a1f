#include "engine/scene/QyDefRampLinear.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampLinear::QyDefRampLinear() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRampLinear* QyDefRampLinear::CreateNew() {
  return new QyDefRampLinear;
}

QyClassDesc* QyDefRampLinear::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRampLinear::RegisterClass() {
  StaticClassDesc()->Register("QyDefRampLinear", QyDefRamp::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'L', 'L')}, QyRampManager::Find(), 256, 256,
                              new QyDefRampLinear);
}
