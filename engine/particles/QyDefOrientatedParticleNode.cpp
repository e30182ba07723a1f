#include "engine/particles/QyDefOrientatedParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefOrientatedParticleNode::QyDefOrientatedParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefOrientatedParticleNode, QyDefBasicParticleNode, "QPPO", 728, QyParticleManager::Find())
