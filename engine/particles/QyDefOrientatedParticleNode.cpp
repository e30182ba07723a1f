#include "engine/particles/QyDefOrientatedParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefOrientatedParticleNode::QyDefOrientatedParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefOrientatedParticleNode* QyDefOrientatedParticleNode::CreateNew() {
  return new QyDefOrientatedParticleNode;
}

QyClassDesc* QyDefOrientatedParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefOrientatedParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefOrientatedParticleNode", QyDefBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'O')}, QyParticleManager::Find(), 728, 612,
                              new QyDefOrientatedParticleNode);
}
