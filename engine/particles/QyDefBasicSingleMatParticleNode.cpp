#include "engine/particles/QyDefBasicSingleMatParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefBasicSingleMatParticleNode::QyDefBasicSingleMatParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefBasicSingleMatParticleNode, QyDefBasicParticleNode, "QPPM", 612,
                QyParticleManager::Find())
