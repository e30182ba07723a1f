#include "engine/particles/QyDefParticleForcePointNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForcePointNode::QyDefParticleForcePointNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForcePointNode, QyDefParticleForceBase, "QPFP", 320, QyParticleManager::Find())
