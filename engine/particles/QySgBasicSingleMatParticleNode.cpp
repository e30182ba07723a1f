#include "engine/particles/QySgBasicSingleMatParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgBasicSingleMatParticleNode::QySgBasicSingleMatParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgBasicSingleMatParticleNode, QySgBasicParticleNode, "QPPm", 1888,
                QyParticleManager::Find())
