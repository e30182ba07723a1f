#include "engine/particles/QyDefParticleForceBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceBase::QyDefParticleForceBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleForceBase, QyDefTransformNode, "QPFD", 320, QyParticleManager::Find())
