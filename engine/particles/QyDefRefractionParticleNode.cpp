#include "engine/particles/QyDefRefractionParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefRefractionParticleNode::QyDefRefractionParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRefractionParticleNode, QyDefBasicParticleNode, "QPPR", 612, QyParticleManager::Find())
