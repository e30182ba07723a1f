#include "engine/particles/QySgParticleEmitterRingNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleEmitterRingNode::QySgParticleEmitterRingNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleEmitterRingNode, QySgParticleEmitterNode, "QPEr", 568, QyParticleManager::Find())
