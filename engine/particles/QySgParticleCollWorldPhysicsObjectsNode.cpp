#include "engine/particles/QySgParticleCollWorldPhysicsObjectsNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollWorldPhysicsObjectsNode::QySgParticleCollWorldPhysicsObjectsNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollWorldPhysicsObjectsNode* QySgParticleCollWorldPhysicsObjectsNode::CreateNew() {
  return new QySgParticleCollWorldPhysicsObjectsNode;
}

QyClassDesc* QySgParticleCollWorldPhysicsObjectsNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleCollWorldPhysicsObjectsNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleCollWorldPhysicsObjectsNode",
                              QySgParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'w')}, QyParticleManager::Find(), 536, 536,
                              new QySgParticleCollWorldPhysicsObjectsNode);
}
