#include "engine/particles/QyDefParticleForcePointNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForcePointNode::QyDefParticleForcePointNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleForcePointNode* QyDefParticleForcePointNode::CreateNew() {
  return new QyDefParticleForcePointNode;
}

QyClassDesc* QyDefParticleForcePointNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleForcePointNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleForcePointNode", QyDefParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'P')}, QyParticleManager::Find(), 320, 320,
                              new QyDefParticleForcePointNode);
}
