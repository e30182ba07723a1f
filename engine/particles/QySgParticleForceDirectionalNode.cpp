#include "engine/particles/QySgParticleForceDirectionalNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceDirectionalNode::QySgParticleForceDirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleForceDirectionalNode* QySgParticleForceDirectionalNode::CreateNew() {
  return new QySgParticleForceDirectionalNode;
}

QyClassDesc* QySgParticleForceDirectionalNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleForceDirectionalNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleForceDirectionalNode", QySgParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'l')}, QyParticleManager::Find(), 540, 540,
                              new QySgParticleForceDirectionalNode);
}
