#include "engine/particles/QyDefParticleForceTwistNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceTwistNode::QyDefParticleForceTwistNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceTwistNode, QyDefParticleForceBase, "QPFT", 320, QyParticleManager::Find())
