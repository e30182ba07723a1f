#include "engine/particles/QyDefParticleCollBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollBase::QyDefParticleCollBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleCollBase* QyDefParticleCollBase::CreateNew() {
  return new QyDefParticleCollBase;
}

QyClassDesc* QyDefParticleCollBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleCollBase::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleCollBase", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'D')}, QyParticleManager::Find(), 292, 268,
                              new QyDefParticleCollBase);
}
