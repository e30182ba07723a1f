#include "engine/particles/QyDefParticleCollPlaneNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollPlaneNode::QyDefParticleCollPlaneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleCollPlaneNode* QyDefParticleCollPlaneNode::CreateNew() {
  return new QyDefParticleCollPlaneNode;
}

QyClassDesc* QyDefParticleCollPlaneNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleCollPlaneNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleCollPlaneNode", QyDefParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'P')}, QyParticleManager::Find(), 292, 292,
                              new QyDefParticleCollPlaneNode);
}
