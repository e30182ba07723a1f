#include "engine/particles/QyDefParticleForceDirectionalNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceDirectionalNode::QyDefParticleForceDirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceDirectionalNode, QyDefParticleForceBase, "QPFL", 320,
                QyParticleManager::Find())
