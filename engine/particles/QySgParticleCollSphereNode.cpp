#include "engine/particles/QySgParticleCollSphereNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollSphereNode::QySgParticleCollSphereNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollSphereNode* QySgParticleCollSphereNode::CreateNew() {
  return new QySgParticleCollSphereNode;
}

QyClassDesc* QySgParticleCollSphereNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleCollSphereNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleCollSphereNode", QySgParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 's')}, QyParticleManager::Find(), 540, 536,
                              new QySgParticleCollSphereNode);
}
