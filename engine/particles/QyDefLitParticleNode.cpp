#include "engine/particles/QyDefLitParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefLitParticleNode::QyDefLitParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefLitParticleNode, QyDefBasicParticleNode, "QPPL", 612, QyParticleManager::Find())
