#include "engine/particles/QySgParticleCollSphereNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollSphereNode::QySgParticleCollSphereNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollSphereNode, QySgParticleCollBase, "QPCs", 540, QyParticleManager::Find())
