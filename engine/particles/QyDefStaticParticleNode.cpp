#include "engine/particles/QyDefStaticParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefStaticParticleNode::QyDefStaticParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefStaticParticleNode, QyDefParticleNodeBase, "QPPS", 548, QyParticleManager::Find())
