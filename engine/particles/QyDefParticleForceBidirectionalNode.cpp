#include "engine/particles/QyDefParticleForceBidirectionalNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceBidirectionalNode::QyDefParticleForceBidirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceBidirectionalNode, QyDefParticleForceBase, "QPFB", 324,
                QyParticleManager::Find())
