#include "engine/particles/QyDefRain.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefRain::QyDefRain() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRain, QyDefTransformNode, "QPRR", 304, QyParticleManager::Find())
