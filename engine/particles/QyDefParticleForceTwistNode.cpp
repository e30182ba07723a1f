#include "engine/particles/QyDefParticleForceTwistNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceTwistNode::QyDefParticleForceTwistNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleForceTwistNode* QyDefParticleForceTwistNode::CreateNew() {
  return new QyDefParticleForceTwistNode;
}

QyClassDesc* QyDefParticleForceTwistNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleForceTwistNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleForceTwistNode", QyDefParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'T')}, QyParticleManager::Find(), 320, 320,
                              new QyDefParticleForceTwistNode);
}
