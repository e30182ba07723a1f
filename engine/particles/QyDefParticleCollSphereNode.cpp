#include "engine/particles/QyDefParticleCollSphereNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollSphereNode::QyDefParticleCollSphereNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleCollSphereNode* QyDefParticleCollSphereNode::CreateNew() {
  return new QyDefParticleCollSphereNode;
}

QyClassDesc* QyDefParticleCollSphereNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleCollSphereNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleCollSphereNode", QyDefParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'S')}, QyParticleManager::Find(), 296, 292,
                              new QyDefParticleCollSphereNode);
}
