#include "engine/particles/QyDefParticleForceConeNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceConeNode::QyDefParticleForceConeNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceConeNode, QyDefParticleForceBase, "QPFC", 328, QyParticleManager::Find())
