#include "engine/particles/QySgRipples.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgRipples::QySgRipples() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRipples, QySgTransformNode, "QPRp", 596, QyParticleManager::Find())
