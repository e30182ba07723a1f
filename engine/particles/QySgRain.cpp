#include "engine/particles/QySgRain.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgRain::QySgRain() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRain, QySgTransformNode, "QPRr", 576, QyParticleManager::Find())
