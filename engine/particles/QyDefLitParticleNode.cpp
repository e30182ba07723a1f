#include "engine/particles/QyDefLitParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefLitParticleNode::QyDefLitParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefLitParticleNode* QyDefLitParticleNode::CreateNew() {
  return new QyDefLitParticleNode;
}

QyClassDesc* QyDefLitParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefLitParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefLitParticleNode", QyDefBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'L')}, QyParticleManager::Find(), 612, 612,
                              new QyDefLitParticleNode);
}
