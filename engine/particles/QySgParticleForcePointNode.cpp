#include "engine/particles/QySgParticleForcePointNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForcePointNode::QySgParticleForcePointNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleForcePointNode* QySgParticleForcePointNode::CreateNew() {
  return new QySgParticleForcePointNode;
}

QyClassDesc* QySgParticleForcePointNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleForcePointNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleForcePointNode", QySgParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'p')}, QyParticleManager::Find(), 540, 540,
                              new QySgParticleForcePointNode);
}
