#include "engine/particles/QyDefParticleAttributeVolumeSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAttributeVolumeSphere::QyDefParticleAttributeVolumeSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleAttributeVolumeSphere* QyDefParticleAttributeVolumeSphere::CreateNew() {
  return new QyDefParticleAttributeVolumeSphere;
}

QyClassDesc* QyDefParticleAttributeVolumeSphere::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleAttributeVolumeSphere::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleAttributeVolumeSphere",
                              QyDefParticleAttributeVolumeBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'A', 'S')}, QyParticleManager::Find(), 268, 268,
                              new QyDefParticleAttributeVolumeSphere);
}
