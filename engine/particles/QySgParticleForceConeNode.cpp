#include "engine/particles/QySgParticleForceConeNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceConeNode::QySgParticleForceConeNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceConeNode, QySgParticleForceBase, "QPFc", 540, QyParticleManager::Find())
