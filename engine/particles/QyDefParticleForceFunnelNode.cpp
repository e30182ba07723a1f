#include "engine/particles/QyDefParticleForceFunnelNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceFunnelNode::QyDefParticleForceFunnelNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceFunnelNode, QyDefParticleForceBase, "QPFF", 336, QyParticleManager::Find())
