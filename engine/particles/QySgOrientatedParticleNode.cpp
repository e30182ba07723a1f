#include "engine/particles/QySgOrientatedParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgOrientatedParticleNode::QySgOrientatedParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgOrientatedParticleNode* QySgOrientatedParticleNode::CreateNew() {
  return new QySgOrientatedParticleNode;
}

QyClassDesc* QySgOrientatedParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgOrientatedParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySgOrientatedParticleNode", QySgBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'o')}, QyParticleManager::Find(), 1892, 1888,
                              new QySgOrientatedParticleNode);
}
