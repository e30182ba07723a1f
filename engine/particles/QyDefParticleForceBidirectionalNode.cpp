#include "engine/particles/QyDefParticleForceBidirectionalNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceBidirectionalNode::QyDefParticleForceBidirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleForceBidirectionalNode* QyDefParticleForceBidirectionalNode::CreateNew() {
  return new QyDefParticleForceBidirectionalNode;
}

QyClassDesc* QyDefParticleForceBidirectionalNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleForceBidirectionalNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleForceBidirectionalNode",
                              QyDefParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'B')}, QyParticleManager::Find(), 324, 320,
                              new QyDefParticleForceBidirectionalNode);
}
