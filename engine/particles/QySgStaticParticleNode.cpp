#include "engine/particles/QySgStaticParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgStaticParticleNode::QySgStaticParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgStaticParticleNode* QySgStaticParticleNode::CreateNew() {
  return new QySgStaticParticleNode;
}

QyClassDesc* QySgStaticParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgStaticParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySgStaticParticleNode", QySgParticleNodeBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 's')}, QyParticleManager::Find(), 1884, 1880,
                              new QySgStaticParticleNode);
}
