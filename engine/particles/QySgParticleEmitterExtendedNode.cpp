#include "engine/particles/QySgParticleEmitterExtendedNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleEmitterExtendedNode::QySgParticleEmitterExtendedNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleEmitterExtendedNode* QySgParticleEmitterExtendedNode::CreateNew() {
  return new QySgParticleEmitterExtendedNode;
}

QyClassDesc* QySgParticleEmitterExtendedNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleEmitterExtendedNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleEmitterExtendedNode", QySgParticleEmitterNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'E', 'x')}, QyParticleManager::Find(), 576, 564,
                              new QySgParticleEmitterExtendedNode);
}
