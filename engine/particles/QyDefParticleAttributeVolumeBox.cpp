/*
 * Registers the box kind of attribute volume and builds its nodes, leaving set-up and global
 * listing to the base class.
 */
#include "engine/particles/QyDefParticleAttributeVolumeBox.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleAttributeVolumeBox.h"

QyDefParticleAttributeVolumeBox::QyDefParticleAttributeVolumeBox() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// The size stays at the base's 268 because the box adds no stored field.
QY_DEFINE_CLASS(QyDefParticleAttributeVolumeBox, QyDefParticleAttributeVolumeBase, "QPAB", 268,
                QyParticleManager::Find())

void QyDefParticleAttributeVolumeBox::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                         QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QyDefParticleAttributeVolumeBox::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                     QySgNode* parent) {
  QyNodePtr made(new QySgParticleAttributeVolumeBox);
  // By the time this returns the volume may already be in the global list, before the caller has
  // received it through `out`.
  InitVolumeInstance(static_cast<QySgParticleAttributeVolumeBox*>(made.Get()), uid, name, parent);
  out = made;
}
