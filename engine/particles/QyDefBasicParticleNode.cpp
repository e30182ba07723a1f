#include "engine/particles/QyDefBasicParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefBasicParticleNode::QyDefBasicParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefBasicParticleNode* QyDefBasicParticleNode::CreateNew() {
  return new QyDefBasicParticleNode;
}

QyClassDesc* QyDefBasicParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefBasicParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefBasicParticleNode", QyDefStaticParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'B')}, QyParticleManager::Find(), 612, 548,
                              new QyDefBasicParticleNode);
}
