#include "engine/particles/QySgParticleCollPlaneNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollPlaneNode::QySgParticleCollPlaneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollPlaneNode* QySgParticleCollPlaneNode::CreateNew() {
  return new QySgParticleCollPlaneNode;
}

QyClassDesc* QySgParticleCollPlaneNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleCollPlaneNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleCollPlaneNode", QySgParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'p')}, QyParticleManager::Find(), 536, 536,
                              new QySgParticleCollPlaneNode);
}
