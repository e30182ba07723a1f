#include "engine/particles/QyDefParticleAntiCollisionSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAntiCollisionSphere::QyDefParticleAntiCollisionSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleAntiCollisionSphere, QyDefParticleAntiCollisionBase, "QPNS", 272,
                QyParticleManager::Find())
