#include "engine/particles/QySgParticleSystemNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleSystemNode::QySgParticleSystemNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleSystemNode* QySgParticleSystemNode::CreateNew() {
  return new QySgParticleSystemNode;
}

QyClassDesc* QySgParticleSystemNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleSystemNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleSystemNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'S', 'I')}, QyParticleManager::Find(), 600, 516,
                              new QySgParticleSystemNode);
}
