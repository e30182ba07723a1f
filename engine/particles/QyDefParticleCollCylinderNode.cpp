#include "engine/particles/QyDefParticleCollCylinderNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollCylinderNode::QyDefParticleCollCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleCollCylinderNode* QyDefParticleCollCylinderNode::CreateNew() {
  return new QyDefParticleCollCylinderNode;
}

QyClassDesc* QyDefParticleCollCylinderNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleCollCylinderNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleCollCylinderNode", QyDefParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'C')}, QyParticleManager::Find(), 300, 292,
                              new QyDefParticleCollCylinderNode);
}
