#include "engine/scene/QyDefRamp.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRamp::QyDefRamp() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRamp* QyDefRamp::CreateNew() {
  return new QyDefRamp;
}

QyClassDesc* QyDefRamp::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRamp::RegisterClass() {
  StaticClassDesc()->Register("QyDefRamp", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'R', 'D')}, QyRampManager::Find(), 256, 184,
                              new QyDefRamp);
}
