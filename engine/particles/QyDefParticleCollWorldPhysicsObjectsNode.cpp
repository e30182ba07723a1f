#include "engine/particles/QyDefParticleCollWorldPhysicsObjectsNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollWorldPhysicsObjectsNode::QyDefParticleCollWorldPhysicsObjectsNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollWorldPhysicsObjectsNode, QyDefParticleCollBase, "QPCW", 292,
                QyParticleManager::Find())
