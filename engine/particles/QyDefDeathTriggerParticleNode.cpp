#include "engine/particles/QyDefDeathTriggerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefDeathTriggerParticleNode::QyDefDeathTriggerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefDeathTriggerParticleNode* QyDefDeathTriggerParticleNode::CreateNew() {
  return new QyDefDeathTriggerParticleNode;
}

QyClassDesc* QyDefDeathTriggerParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefDeathTriggerParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefDeathTriggerParticleNode", QyDefBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'G')}, QyParticleManager::Find(), 612, 612,
                              new QyDefDeathTriggerParticleNode);
}
