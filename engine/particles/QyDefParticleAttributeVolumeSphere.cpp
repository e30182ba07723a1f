#include "engine/particles/QyDefParticleAttributeVolumeSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAttributeVolumeSphere::QyDefParticleAttributeVolumeSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleAttributeVolumeSphere, QyDefParticleAttributeVolumeBase, "QPAS", 268,
                QyParticleManager::Find())
