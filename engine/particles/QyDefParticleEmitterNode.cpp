#include "engine/particles/QyDefParticleEmitterNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleEmitterNode::QyDefParticleEmitterNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleEmitterNode, QyDefTransformNode, "QPED", 492, QyParticleManager::Find())
