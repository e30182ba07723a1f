#include "engine/particles/QyDefParticleEmitterExtendedNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleEmitterExtendedNode::QyDefParticleEmitterExtendedNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleEmitterExtendedNode* QyDefParticleEmitterExtendedNode::CreateNew() {
  return new QyDefParticleEmitterExtendedNode;
}

QyClassDesc* QyDefParticleEmitterExtendedNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleEmitterExtendedNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleEmitterExtendedNode", QyDefParticleEmitterNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'E', 'X')}, QyParticleManager::Find(), 504, 492,
                              new QyDefParticleEmitterExtendedNode);
}
