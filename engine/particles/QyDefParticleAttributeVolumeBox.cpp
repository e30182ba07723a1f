#include "engine/particles/QyDefParticleAttributeVolumeBox.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAttributeVolumeBox::QyDefParticleAttributeVolumeBox() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleAttributeVolumeBox, QyDefParticleAttributeVolumeBase, "QPAB", 268,
                QyParticleManager::Find())
