#include "engine/particles/QySgParticleEmitterNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleEmitterNode::QySgParticleEmitterNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleEmitterNode* QySgParticleEmitterNode::CreateNew() {
  return new QySgParticleEmitterNode;
}

QyClassDesc* QySgParticleEmitterNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleEmitterNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleEmitterNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'E', 'I')}, QyParticleManager::Find(), 564, 516,
                              new QySgParticleEmitterNode);
}
