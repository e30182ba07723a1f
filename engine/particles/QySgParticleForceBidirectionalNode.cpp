#include "engine/particles/QySgParticleForceBidirectionalNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceBidirectionalNode::QySgParticleForceBidirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleForceBidirectionalNode* QySgParticleForceBidirectionalNode::CreateNew() {
  return new QySgParticleForceBidirectionalNode;
}

QyClassDesc* QySgParticleForceBidirectionalNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleForceBidirectionalNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleForceBidirectionalNode", QySgParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'b')}, QyParticleManager::Find(), 540, 540,
                              new QySgParticleForceBidirectionalNode);
}
