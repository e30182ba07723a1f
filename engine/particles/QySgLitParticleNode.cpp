#include "engine/particles/QySgLitParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgLitParticleNode::QySgLitParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgLitParticleNode, QySgBasicParticleNode, "QPPl", 1888, QyParticleManager::Find())
