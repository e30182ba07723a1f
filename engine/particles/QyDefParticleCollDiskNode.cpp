#include "engine/particles/QyDefParticleCollDiskNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollDiskNode::QyDefParticleCollDiskNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleCollDiskNode* QyDefParticleCollDiskNode::CreateNew() {
  return new QyDefParticleCollDiskNode;
}

QyClassDesc* QyDefParticleCollDiskNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleCollDiskNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleCollDiskNode", QyDefParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'K')}, QyParticleManager::Find(), 296, 292,
                              new QyDefParticleCollDiskNode);
}
