#include "engine/particles/QySgRefractionParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgRefractionParticleNode::QySgRefractionParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgRefractionParticleNode* QySgRefractionParticleNode::CreateNew() {
  return new QySgRefractionParticleNode;
}

QyClassDesc* QySgRefractionParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgRefractionParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySgRefractionParticleNode", QySgBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'r')}, QyParticleManager::Find(), 1888, 1888,
                              new QySgRefractionParticleNode);
}
