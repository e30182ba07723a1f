#include "engine/particles/QyDefDeathTriggerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefDeathTriggerParticleNode::QyDefDeathTriggerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefDeathTriggerParticleNode, QyDefBasicParticleNode, "QPPG", 612, QyParticleManager::Find())
