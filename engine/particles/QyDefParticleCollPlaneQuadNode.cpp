#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollPlaneQuadNode::QyDefParticleCollPlaneQuadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollPlaneQuadNode, QyDefParticleCollBase, "QPCQ", 292, QyParticleManager::Find())
