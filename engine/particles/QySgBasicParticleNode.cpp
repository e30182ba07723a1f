#include "engine/particles/QySgBasicParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgBasicParticleNode::QySgBasicParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgBasicParticleNode* QySgBasicParticleNode::CreateNew() {
  return new QySgBasicParticleNode;
}

QyClassDesc* QySgBasicParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgBasicParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySgBasicParticleNode", QySgStaticParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'b')}, QyParticleManager::Find(), 1888, 1884,
                              new QySgBasicParticleNode);
}
