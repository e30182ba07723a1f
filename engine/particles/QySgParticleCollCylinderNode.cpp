#include "engine/particles/QySgParticleCollCylinderNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollCylinderNode::QySgParticleCollCylinderNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollCylinderNode* QySgParticleCollCylinderNode::CreateNew() {
  return new QySgParticleCollCylinderNode;
}

QyClassDesc* QySgParticleCollCylinderNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleCollCylinderNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleCollCylinderNode", QySgParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'c')}, QyParticleManager::Find(), 544, 536,
                              new QySgParticleCollCylinderNode);
}
