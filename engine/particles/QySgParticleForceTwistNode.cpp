#include "engine/particles/QySgParticleForceTwistNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceTwistNode::QySgParticleForceTwistNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleForceTwistNode* QySgParticleForceTwistNode::CreateNew() {
  return new QySgParticleForceTwistNode;
}

QyClassDesc* QySgParticleForceTwistNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleForceTwistNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleForceTwistNode", QySgParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 't')}, QyParticleManager::Find(), 540, 540,
                              new QySgParticleForceTwistNode);
}
