#include "engine/particles/QySgBasicSingleMatParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgBasicSingleMatParticleNode::QySgBasicSingleMatParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgBasicSingleMatParticleNode* QySgBasicSingleMatParticleNode::CreateNew() {
  return new QySgBasicSingleMatParticleNode;
}

QyClassDesc* QySgBasicSingleMatParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgBasicSingleMatParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QySgBasicSingleMatParticleNode", QySgBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'm')}, QyParticleManager::Find(), 1888, 1888,
                              new QySgBasicSingleMatParticleNode);
}
