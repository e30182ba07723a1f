#include "engine/particles/QyDefParticleEmitterRingNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleEmitterRingNode::QyDefParticleEmitterRingNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleEmitterRingNode, QyDefParticleEmitterNode, "QPER", 504,
                QyParticleManager::Find())
