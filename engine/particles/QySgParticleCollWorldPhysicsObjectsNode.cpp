#include "engine/particles/QySgParticleCollWorldPhysicsObjectsNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollWorldPhysicsObjectsNode::QySgParticleCollWorldPhysicsObjectsNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollWorldPhysicsObjectsNode, QySgParticleCollBase, "QPCw", 536,
                QyParticleManager::Find())
