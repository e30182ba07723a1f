#include "engine/particles/QySgParticleAttributeVolumeSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAttributeVolumeSphere::QySgParticleAttributeVolumeSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleAttributeVolumeSphere, QySgParticleAttributeVolumeBase, "QPAs", 532,
                QyParticleManager::Find())
