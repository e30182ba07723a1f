#include "engine/particles/QySgParticleAntiCollisionBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAntiCollisionBase::QySgParticleAntiCollisionBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleAntiCollisionBase, QySgTransformNode, "QPNI", 524, QyParticleManager::Find())
