#include "engine/particles/QySgParticleCollDiskNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollDiskNode::QySgParticleCollDiskNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollDiskNode* QySgParticleCollDiskNode::CreateNew() {
  return new QySgParticleCollDiskNode;
}

QyClassDesc* QySgParticleCollDiskNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleCollDiskNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleCollDiskNode", QySgParticleCollBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'k')}, QyParticleManager::Find(), 540, 536,
                              new QySgParticleCollDiskNode);
}
