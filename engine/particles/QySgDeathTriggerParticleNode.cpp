#include "engine/particles/QySgDeathTriggerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgDeathTriggerParticleNode::QySgDeathTriggerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgDeathTriggerParticleNode* QySgDeathTriggerParticleNode::CreateNew() {
  return new QySgDeathTriggerParticleNode;
}

QyClassDesc* QySgDeathTriggerParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgDeathTriggerParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySgDeathTriggerParticleNode", QySgBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'g')}, QyParticleManager::Find(), 1936, 1888,
                              new QySgDeathTriggerParticleNode);
}
