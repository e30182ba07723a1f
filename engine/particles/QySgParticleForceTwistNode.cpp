/*
 * Gives the twist force its class identity and its descriptor, with QySgParticleForceBase as
 * parent class and "QPFt" as tag.
 */
#include "engine/particles/QySgParticleForceTwistNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceTwistNode::QySgParticleForceTwistNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceTwistNode, QySgParticleForceBase, "QPFt", 540, QyParticleManager::Find())
