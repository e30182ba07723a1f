#include "engine/particles/QyDef2DParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDef2DParticleNode::QyDef2DParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDef2DParticleNode, QyDefBasicParticleNode, "QPPW", 612, QyParticleManager::Find())
