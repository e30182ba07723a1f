#include "engine/particles/QySgParticleAttributeVolumeSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAttributeVolumeSphere::QySgParticleAttributeVolumeSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleAttributeVolumeSphere* QySgParticleAttributeVolumeSphere::CreateNew() {
  return new QySgParticleAttributeVolumeSphere;
}

QyClassDesc* QySgParticleAttributeVolumeSphere::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleAttributeVolumeSphere::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleAttributeVolumeSphere",
                              QySgParticleAttributeVolumeBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'A', 's')}, QyParticleManager::Find(), 532, 520,
                              new QySgParticleAttributeVolumeSphere);
}
