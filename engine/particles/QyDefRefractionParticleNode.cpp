#include "engine/particles/QyDefRefractionParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefRefractionParticleNode::QyDefRefractionParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRefractionParticleNode* QyDefRefractionParticleNode::CreateNew() {
  return new QyDefRefractionParticleNode;
}

QyClassDesc* QyDefRefractionParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRefractionParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefRefractionParticleNode", QyDefBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'R')}, QyParticleManager::Find(), 612, 612,
                              new QyDefRefractionParticleNode);
}
