#include "engine/particles/QyDefTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefTracerParticleNode::QyDefTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefTracerParticleNode* QyDefTracerParticleNode::CreateNew() {
  return new QyDefTracerParticleNode;
}

QyClassDesc* QyDefTracerParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefTracerParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefTracerParticleNode", QyDefBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'T')}, QyParticleManager::Find(), 628, 612,
                              new QyDefTracerParticleNode);
}
