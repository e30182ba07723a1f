#include "engine/particles/QyDefParticleEmitterExtendedNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleEmitterExtendedNode::QyDefParticleEmitterExtendedNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleEmitterExtendedNode, QyDefParticleEmitterNode, "QPEX", 504,
                QyParticleManager::Find())
