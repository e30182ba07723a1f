#include "engine/particles/QyDefParticleCollWorldPhysicsObjectsNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollWorldPhysicsObjectsNode::QyDefParticleCollWorldPhysicsObjectsNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleCollWorldPhysicsObjectsNode* QyDefParticleCollWorldPhysicsObjectsNode::CreateNew() {
  return new QyDefParticleCollWorldPhysicsObjectsNode;
}

QyClassDesc* QyDefParticleCollWorldPhysicsObjectsNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleCollWorldPhysicsObjectsNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleCollWorldPhysicsObjectsNode",
                              QyDefParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'W')}, QyParticleManager::Find(), 292, 292,
                              new QyDefParticleCollWorldPhysicsObjectsNode);
}
