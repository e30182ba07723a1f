/*
 * Registers the sphere kind of attribute volume and builds its nodes; the base class places them
 * in the scene and lists them globally.
 */
#include "engine/particles/QyDefParticleAttributeVolumeSphere.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgParticleAttributeVolumeSphere.h"

QyDefParticleAttributeVolumeSphere::QyDefParticleAttributeVolumeSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// No radius is stored or registered for this kind, so the size equals the base's 268.
QY_DEFINE_CLASS(QyDefParticleAttributeVolumeSphere, QyDefParticleAttributeVolumeBase, "QPAS", 268,
                QyParticleManager::Find())

void QyDefParticleAttributeVolumeSphere::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                            QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QyDefParticleAttributeVolumeSphere::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                                        QySgNode* parent) {
  // The local pointer holds the new node while the base routine works with a raw pointer to it.
  QyNodePtr made(new QySgParticleAttributeVolumeSphere);
  InitVolumeInstance(static_cast<QySgParticleAttributeVolumeSphere*>(made.Get()), uid, name, parent);
  out = made;
}
