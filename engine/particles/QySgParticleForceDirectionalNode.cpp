#include "engine/particles/QySgParticleForceDirectionalNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceDirectionalNode::QySgParticleForceDirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceDirectionalNode, QySgParticleForceBase, "QPFl", 540,
                QyParticleManager::Find())
