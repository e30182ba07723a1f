#include "engine/particles/QyDefParticleAntiCollisionBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAntiCollisionBase::QyDefParticleAntiCollisionBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleAntiCollisionBase, QyDefTransformNode, "QPND", 268, QyParticleManager::Find())
