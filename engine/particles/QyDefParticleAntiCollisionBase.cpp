#include "engine/particles/QyDefParticleAntiCollisionBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAntiCollisionBase::QyDefParticleAntiCollisionBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleAntiCollisionBase* QyDefParticleAntiCollisionBase::CreateNew() {
  return new QyDefParticleAntiCollisionBase;
}

QyClassDesc* QyDefParticleAntiCollisionBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleAntiCollisionBase::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleAntiCollisionBase", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'N', 'D')}, QyParticleManager::Find(), 268, 268,
                              new QyDefParticleAntiCollisionBase);
}
