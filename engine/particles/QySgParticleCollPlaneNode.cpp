#include "engine/particles/QySgParticleCollPlaneNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollPlaneNode::QySgParticleCollPlaneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollPlaneNode, QySgParticleCollBase, "QPCp", 536, QyParticleManager::Find())
