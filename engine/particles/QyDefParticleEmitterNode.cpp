#include "engine/particles/QyDefParticleEmitterNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleEmitterNode::QyDefParticleEmitterNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleEmitterNode* QyDefParticleEmitterNode::CreateNew() {
  return new QyDefParticleEmitterNode;
}

QyClassDesc* QyDefParticleEmitterNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleEmitterNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleEmitterNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'E', 'D')}, QyParticleManager::Find(), 492, 268,
                              new QyDefParticleEmitterNode);
}
