#include "engine/particles/QySgOrientatedParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgOrientatedParticleNode::QySgOrientatedParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgOrientatedParticleNode, QySgBasicParticleNode, "QPPo", 1892, QyParticleManager::Find())
