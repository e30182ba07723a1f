#include "engine/particles/QySgParticleSystemNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleSystemNode::QySgParticleSystemNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleSystemNode, QySgTransformNode, "QPSI", 600, QyParticleManager::Find())
