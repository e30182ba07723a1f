#include "engine/particles/QyDefParticleCollCylinderNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollCylinderNode::QyDefParticleCollCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollCylinderNode, QyDefParticleCollBase, "QPCC", 300, QyParticleManager::Find())
