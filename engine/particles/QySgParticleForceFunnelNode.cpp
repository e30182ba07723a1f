#include "engine/particles/QySgParticleForceFunnelNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceFunnelNode::QySgParticleForceFunnelNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceFunnelNode, QySgParticleForceBase, "QPFf", 540, QyParticleManager::Find())
