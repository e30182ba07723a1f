#include "engine/particles/QyDefParticleSystemNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleSystemNode::QyDefParticleSystemNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleSystemNode* QyDefParticleSystemNode::CreateNew() {
  return new QyDefParticleSystemNode;
}

QyClassDesc* QyDefParticleSystemNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleSystemNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleSystemNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'S', 'D')}, QyParticleManager::Find(), 272, 268,
                              new QyDefParticleSystemNode);
}
