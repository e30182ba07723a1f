#include "engine/scene/QySgRamp.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QySgRamp::QySgRamp() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgRamp* QySgRamp::CreateNew() {
  return new QySgRamp;
}

QyClassDesc* QySgRamp::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgRamp::RegisterClass() {
  StaticClassDesc()->Register("QySgRamp", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'R', 'R', 'I')}, QyRampManager::Find(), 260, 204,
                              new QySgRamp);
}
