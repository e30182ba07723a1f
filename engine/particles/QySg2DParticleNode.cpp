#include "engine/particles/QySg2DParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySg2DParticleNode::QySg2DParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySg2DParticleNode, QySgBasicParticleNode, "QPPw", 1888, QyParticleManager::Find())
