#include "engine/particles/QyDefParticleForceDirectionalNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceDirectionalNode::QyDefParticleForceDirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleForceDirectionalNode* QyDefParticleForceDirectionalNode::CreateNew() {
  return new QyDefParticleForceDirectionalNode;
}

QyClassDesc* QyDefParticleForceDirectionalNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleForceDirectionalNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleForceDirectionalNode", QyDefParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'L')}, QyParticleManager::Find(), 320, 320,
                              new QyDefParticleForceDirectionalNode);
}
