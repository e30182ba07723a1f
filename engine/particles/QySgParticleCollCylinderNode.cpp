#include "engine/particles/QySgParticleCollCylinderNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollCylinderNode::QySgParticleCollCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollCylinderNode, QySgParticleCollBase, "QPCc", 544, QyParticleManager::Find())
