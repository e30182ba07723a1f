#include "engine/particles/QyDefParticleCollBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleCollBase::QyDefParticleCollBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleCollBase, QyDefTransformNode, "QPCD", 292, QyParticleManager::Find())
