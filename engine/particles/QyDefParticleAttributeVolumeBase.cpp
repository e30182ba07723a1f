/*
 * Registers the common base of the attribute volumes and gives the derived kinds one shared set-up
 * routine. The base makes no node itself; a kind creates its own and passes it to
 * `InitVolumeInstance`.
 */
#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleAttributeVolumeBase.h"

QyDefParticleAttributeVolumeBase::QyDefParticleAttributeVolumeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleAttributeVolumeBase, QyDefTransformNode, "QPAD", 268, QyParticleManager::Find())

void QyDefParticleAttributeVolumeBase::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                          QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QyDefParticleAttributeVolumeBase::CreateInstance(QyNodePtr& out, std::uint32_t /*uid*/,
                                                      const char* /*name*/, QySgNode* /*parent*/) {
  // Leaves the caller with an empty pointer, as no node stands for the base.
  out.Release();
}

void QyDefParticleAttributeVolumeBase::InitVolumeInstance(QySgParticleAttributeVolumeBase* volume,
                                                          std::uint32_t uid, const char* name,
                                                          QySgNode* parent) {
  InitInstance(volume, uid, name, parent);
  InitInstanceTransform(volume, GetChannelIndex());
  // No particle system is looked for, so a volume placed under one is still listed globally.
  // Without a manager the volume is set up but joins no list.
  if (QyParticleManager* manager = QyParticleManager::Find())
    manager->GetGlobalAttributeVolumes().Add(volume);
}
