#include "engine/particles/QySgParticleCollPlaneQuadNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollPlaneQuadNode::QySgParticleCollPlaneQuadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollPlaneQuadNode, QySgParticleCollBase, "QPCq", 544, QyParticleManager::Find())
