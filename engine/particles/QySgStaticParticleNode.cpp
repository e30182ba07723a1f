#include "engine/particles/QySgStaticParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgStaticParticleNode::QySgStaticParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgStaticParticleNode, QySgParticleNodeBase, "QPPs", 1884, QyParticleManager::Find())
