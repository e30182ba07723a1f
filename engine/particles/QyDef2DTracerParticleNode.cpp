#include "engine/particles/QyDef2DTracerParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDef2DTracerParticleNode::QyDef2DTracerParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDef2DTracerParticleNode* QyDef2DTracerParticleNode::CreateNew() {
  return new QyDef2DTracerParticleNode;
}

QyClassDesc* QyDef2DTracerParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDef2DTracerParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDef2DTracerParticleNode", QyDefTracerParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'A')}, QyParticleManager::Find(), 628, 628,
                              new QyDef2DTracerParticleNode);
}
