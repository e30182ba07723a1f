#include "engine/particles/QyDefParticleAntiCollisionSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAntiCollisionSphere::QyDefParticleAntiCollisionSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleAntiCollisionSphere* QyDefParticleAntiCollisionSphere::CreateNew() {
  return new QyDefParticleAntiCollisionSphere;
}

QyClassDesc* QyDefParticleAntiCollisionSphere::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleAntiCollisionSphere::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleAntiCollisionSphere",
                              QyDefParticleAntiCollisionBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'N', 'S')}, QyParticleManager::Find(), 272, 268,
                              new QyDefParticleAntiCollisionSphere);
}
