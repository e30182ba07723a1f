#include "engine/particles/QyDefRipples.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefRipples::QyDefRipples() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRipples, QyDefTransformNode, "QPRP", 308, QyParticleManager::Find())
