#include "engine/particles/QySgParticleAntiCollisionSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAntiCollisionSphere::QySgParticleAntiCollisionSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleAntiCollisionSphere* QySgParticleAntiCollisionSphere::CreateNew() {
  return new QySgParticleAntiCollisionSphere;
}

QyClassDesc* QySgParticleAntiCollisionSphere::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleAntiCollisionSphere::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleAntiCollisionSphere",
                              QySgParticleAntiCollisionBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'N', 's')}, QyParticleManager::Find(), 528, 524,
                              new QySgParticleAntiCollisionSphere);
}
