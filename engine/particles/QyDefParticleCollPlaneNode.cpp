#include "engine/particles/QyDefParticleCollPlaneNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollPlaneNode::QyDefParticleCollPlaneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollPlaneNode, QyDefParticleCollBase, "QPCP", 292, QyParticleManager::Find())
