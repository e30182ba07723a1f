#include "engine/particles/QySgParticleForceBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceBase::QySgParticleForceBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceBase, QySgTransformNode, "QPFI", 540, QyParticleManager::Find())
