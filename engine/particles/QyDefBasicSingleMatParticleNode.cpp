#include "engine/particles/QyDefBasicSingleMatParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefBasicSingleMatParticleNode::QyDefBasicSingleMatParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefBasicSingleMatParticleNode* QyDefBasicSingleMatParticleNode::CreateNew() {
  return new QyDefBasicSingleMatParticleNode;
}

QyClassDesc* QyDefBasicSingleMatParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefBasicSingleMatParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefBasicSingleMatParticleNode", QyDefBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'M')}, QyParticleManager::Find(), 612, 612,
                              new QyDefBasicSingleMatParticleNode);
}
