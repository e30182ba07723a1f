#include "engine/particles/QySgTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgTracerParticleNode::QySgTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgTracerParticleNode, QySgBasicParticleNode, "QPPt", 1888, QyParticleManager::Find())
