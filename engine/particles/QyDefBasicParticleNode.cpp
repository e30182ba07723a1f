#include "engine/particles/QyDefBasicParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefBasicParticleNode::QyDefBasicParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefBasicParticleNode, QyDefStaticParticleNode, "QPPB", 612, QyParticleManager::Find())
