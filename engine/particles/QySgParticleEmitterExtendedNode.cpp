#include "engine/particles/QySgParticleEmitterExtendedNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleEmitterExtendedNode::QySgParticleEmitterExtendedNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleEmitterExtendedNode, QySgParticleEmitterNode, "QPEx", 576,
                QyParticleManager::Find())
