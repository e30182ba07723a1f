#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAttributeVolumeBase::QyDefParticleAttributeVolumeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleAttributeVolumeBase, QyDefTransformNode, "QPAD", 268, QyParticleManager::Find())
