#include "engine/particles/QySgLitParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgLitParticleNode::QySgLitParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgLitParticleNode* QySgLitParticleNode::CreateNew() {
  return new QySgLitParticleNode;
}

QyClassDesc* QySgLitParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgLitParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySgLitParticleNode", QySgBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'l')}, QyParticleManager::Find(), 1888, 1888,
                              new QySgLitParticleNode);
}
