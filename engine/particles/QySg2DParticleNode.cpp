#include "engine/particles/QySg2DParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySg2DParticleNode::QySg2DParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySg2DParticleNode* QySg2DParticleNode::CreateNew() {
  return new QySg2DParticleNode;
}

QyClassDesc* QySg2DParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySg2DParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySg2DParticleNode", QySgBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'w')}, QyParticleManager::Find(), 1888, 1888,
                              new QySg2DParticleNode);
}
