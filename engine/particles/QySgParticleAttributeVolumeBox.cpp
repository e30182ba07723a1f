#include "engine/particles/QySgParticleAttributeVolumeBox.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAttributeVolumeBox::QySgParticleAttributeVolumeBox() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleAttributeVolumeBox, QySgParticleAttributeVolumeBase, "QPAb", 520,
                QyParticleManager::Find())
