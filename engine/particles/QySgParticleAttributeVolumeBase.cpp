/*
 * Gives the attribute volume kinds their common class descriptor, registered with the particle
 * manager, and their editor icons; the region test is left to the kinds, which override
 * ApplyToParticle.
 */
#include "engine/particles/QySgParticleAttributeVolumeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAttributeVolumeBase::QySgParticleAttributeVolumeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleAttributeVolumeBase, QySgTransformNode, "QPAI", 520, QyParticleManager::Find())

void QySgParticleAttributeVolumeBase::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                         QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}
