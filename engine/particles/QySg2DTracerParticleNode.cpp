#include "engine/particles/QySg2DTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySg2DTracerParticleNode::QySg2DTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySg2DTracerParticleNode, QySgTracerParticleNode, "QPPa", 1888, QyParticleManager::Find())
