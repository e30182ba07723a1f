#include "engine/particles/QySgParticleEmitterNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleEmitterNode::QySgParticleEmitterNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleEmitterNode, QySgTransformNode, "QPEI", 564, QyParticleManager::Find())
