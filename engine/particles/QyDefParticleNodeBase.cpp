#include "engine/particles/QyDefParticleNodeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleNodeBase::QyDefParticleNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleNodeBase* QyDefParticleNodeBase::CreateNew() {
  return new QyDefParticleNodeBase;
}

QyClassDesc* QyDefParticleNodeBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleNodeBase::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleNodeBase", QyDefRenderNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'D')}, QyParticleManager::Find(), 428, 368,
                              new QyDefParticleNodeBase);
}
