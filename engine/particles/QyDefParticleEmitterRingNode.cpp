#include "engine/particles/QyDefParticleEmitterRingNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleEmitterRingNode::QyDefParticleEmitterRingNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleEmitterRingNode* QyDefParticleEmitterRingNode::CreateNew() {
  return new QyDefParticleEmitterRingNode;
}

QyClassDesc* QyDefParticleEmitterRingNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleEmitterRingNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleEmitterRingNode", QyDefParticleEmitterNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'E', 'R')}, QyParticleManager::Find(), 504, 492,
                              new QyDefParticleEmitterRingNode);
}
