#include "engine/particles/QyDefParticleCollPlaneQuadNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollPlaneQuadNode::QyDefParticleCollPlaneQuadNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleCollPlaneQuadNode* QyDefParticleCollPlaneQuadNode::CreateNew() {
  return new QyDefParticleCollPlaneQuadNode;
}

QyClassDesc* QyDefParticleCollPlaneQuadNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleCollPlaneQuadNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleCollPlaneQuadNode", QyDefParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'Q')}, QyParticleManager::Find(), 292, 292,
                              new QyDefParticleCollPlaneQuadNode);
}
