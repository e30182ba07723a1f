/*
 * Registers the common base of the anti-collision volumes, which has a descriptor and icons but
 * makes no node. It is a transform definition with nothing added to the stored form.
 */
#include "engine/particles/QyDefParticleAntiCollisionBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAntiCollisionBase::QyDefParticleAntiCollisionBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleAntiCollisionBase, QyDefTransformNode, "QPND", 268, QyParticleManager::Find())

void QyDefParticleAntiCollisionBase::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                        QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
}

void QyDefParticleAntiCollisionBase::CreateInstance(QyNodePtr& out, std::uint32_t /*uid*/,
                                                    const char* /*name*/, QySgNode* /*parent*/) {
  // Clears the caller's pointer instead of leaving an earlier node in it; derived kinds override
  // this method to make one.
  out.Release();
}
