#include "engine/particles/QySgParticleForcePointNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForcePointNode::QySgParticleForcePointNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForcePointNode, QySgParticleForceBase, "QPFp", 540, QyParticleManager::Find())
