#include "engine/particles/QyDefStaticParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefStaticParticleNode::QyDefStaticParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefStaticParticleNode* QyDefStaticParticleNode::CreateNew() {
  return new QyDefStaticParticleNode;
}

QyClassDesc* QyDefStaticParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefStaticParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefStaticParticleNode", QyDefParticleNodeBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'S')}, QyParticleManager::Find(), 548, 428,
                              new QyDefStaticParticleNode);
}
