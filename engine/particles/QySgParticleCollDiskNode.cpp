#include "engine/particles/QySgParticleCollDiskNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollDiskNode::QySgParticleCollDiskNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollDiskNode, QySgParticleCollBase, "QPCk", 540, QyParticleManager::Find())
