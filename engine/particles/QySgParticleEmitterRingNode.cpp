#include "engine/particles/QySgParticleEmitterRingNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleEmitterRingNode::QySgParticleEmitterRingNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleEmitterRingNode* QySgParticleEmitterRingNode::CreateNew() {
  return new QySgParticleEmitterRingNode;
}

QyClassDesc* QySgParticleEmitterRingNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleEmitterRingNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleEmitterRingNode", QySgParticleEmitterNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'E', 'r')}, QyParticleManager::Find(), 568, 564,
                              new QySgParticleEmitterRingNode);
}
