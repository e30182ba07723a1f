#include "engine/particles/QySgDeathTriggerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgDeathTriggerParticleNode::QySgDeathTriggerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgDeathTriggerParticleNode, QySgBasicParticleNode, "QPPg", 1936, QyParticleManager::Find())
