#include "engine/particles/QyDef2DParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDef2DParticleNode::QyDef2DParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDef2DParticleNode* QyDef2DParticleNode::CreateNew() {
  return new QyDef2DParticleNode;
}

QyClassDesc* QyDef2DParticleNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDef2DParticleNode::RegisterClass() {
  StaticClassDesc()->Register("QyDef2DParticleNode", QyDefBasicParticleNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'W')}, QyParticleManager::Find(), 612, 612,
                              new QyDef2DParticleNode);
}
