#include "engine/particles/QyDefParticleCollSphereNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollSphereNode::QyDefParticleCollSphereNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollSphereNode, QyDefParticleCollBase, "QPCS", 296, QyParticleManager::Find())
