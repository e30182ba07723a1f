#include "engine/particles/QySgParticleCollPlaneQuadNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollPlaneQuadNode::QySgParticleCollPlaneQuadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollPlaneQuadNode* QySgParticleCollPlaneQuadNode::CreateNew() {
  return new QySgParticleCollPlaneQuadNode;
}

QyClassDesc* QySgParticleCollPlaneQuadNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleCollPlaneQuadNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleCollPlaneQuadNode", QySgParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'q')}, QyParticleManager::Find(), 544, 536,
                              new QySgParticleCollPlaneQuadNode);
}
