#include "engine/particles/QySgTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgTracerParticleNode::QySgTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgTracerParticleNode* QySgTracerParticleNode::CreateNew() {
  return new QySgTracerParticleNode;
}

QyClassDesc* QySgTracerParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgTracerParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySgTracerParticleNode", QySgBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 't')}, QyParticleManager::Find(), 1888, 1888,
                              new QySgTracerParticleNode);
}
