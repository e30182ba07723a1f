#include "engine/particles/QyDefParticleForceFunnelNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceFunnelNode::QyDefParticleForceFunnelNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleForceFunnelNode* QyDefParticleForceFunnelNode::CreateNew() {
  return new QyDefParticleForceFunnelNode;
}

QyClassDesc* QyDefParticleForceFunnelNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleForceFunnelNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleForceFunnelNode", QyDefParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'F')}, QyParticleManager::Find(), 336, 320,
                              new QyDefParticleForceFunnelNode);
}
