#include "engine/particles/QyDef2DTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDef2DTracerParticleNode::QyDef2DTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDef2DTracerParticleNode, QyDefTracerParticleNode, "QPPA", 628, QyParticleManager::Find())
