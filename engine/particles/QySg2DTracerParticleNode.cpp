#include "engine/particles/QySg2DTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySg2DTracerParticleNode::QySg2DTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySg2DTracerParticleNode* QySg2DTracerParticleNode::CreateNew() {
  return new QySg2DTracerParticleNode;
}

QyClassDesc* QySg2DTracerParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySg2DTracerParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySg2DTracerParticleNode", QySgTracerParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'a')}, QyParticleManager::Find(), 1888, 1888,
                              new QySg2DTracerParticleNode);
}
