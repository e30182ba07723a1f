#include "engine/particles/QyDefTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefTracerParticleNode::QyDefTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefTracerParticleNode, QyDefBasicParticleNode, "QPPT", 628, QyParticleManager::Find())
