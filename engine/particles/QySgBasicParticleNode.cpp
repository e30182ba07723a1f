#include "engine/particles/QySgBasicParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgBasicParticleNode::QySgBasicParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgBasicParticleNode, QySgStaticParticleNode, "QPPb", 1888, QyParticleManager::Find())
