#include "engine/particles/QySgParticleForceFunnelNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceFunnelNode::QySgParticleForceFunnelNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleForceFunnelNode* QySgParticleForceFunnelNode::CreateNew() {
  return new QySgParticleForceFunnelNode;
}

QyClassDesc* QySgParticleForceFunnelNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleForceFunnelNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleForceFunnelNode", QySgParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'f')}, QyParticleManager::Find(), 540, 540,
                              new QySgParticleForceFunnelNode);
}
