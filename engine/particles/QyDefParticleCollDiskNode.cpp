#include "engine/particles/QyDefParticleCollDiskNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollDiskNode::QyDefParticleCollDiskNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollDiskNode, QyDefParticleCollBase, "QPCK", 296, QyParticleManager::Find())
