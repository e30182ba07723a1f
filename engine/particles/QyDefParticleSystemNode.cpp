#include "engine/particles/QyDefParticleSystemNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleSystemNode::QyDefParticleSystemNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleSystemNode, QyDefTransformNode, "QPSD", 272, QyParticleManager::Find())
