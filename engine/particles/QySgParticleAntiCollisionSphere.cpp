#include "engine/particles/QySgParticleAntiCollisionSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAntiCollisionSphere::QySgParticleAntiCollisionSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleAntiCollisionSphere, QySgParticleAntiCollisionBase, "QPNs", 528,
                QyParticleManager::Find())
