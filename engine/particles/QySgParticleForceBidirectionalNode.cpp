#include "engine/particles/QySgParticleForceBidirectionalNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceBidirectionalNode::QySgParticleForceBidirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceBidirectionalNode, QySgParticleForceBase, "QPFb", 540,
                QyParticleManager::Find())
