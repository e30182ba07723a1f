/*
 * Tells whether a particle lies inside a sphere shape that the node owns. Update hands the node's
 * world matrix to the shape and ApplyToParticle measures against the shape, so the test depends on
 * an earlier unpaused Update.
 */
#include "engine/particles/QySgParticleAttributeVolumeSphere.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/render/QyDebugManager.h"

QySgParticleAttributeVolumeSphere::QySgParticleAttributeVolumeSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleAttributeVolumeSphere, QySgParticleAttributeVolumeBase, "QPAs", 532,
                QyParticleManager::Find())

void QySgParticleAttributeVolumeSphere::RegisterAttributes(QyAttributeList* attributes,
                                                           QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
  // The attribute is bound to the shape's own radius field, so an edited value is what the next
  // distance test uses.
  if (attributes) attributes->AddValue("SphereRadius", 0x10006, &m_Sphere.m_fRadius);
}

void QySgParticleAttributeVolumeSphere::Update() {
  if (!g_scenePaused) m_Sphere.SetMatrix(GetWorldMatrixForWrite());
}

void QySgParticleAttributeVolumeSphere::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  if (QyDebugManager* debug = QyDebugManager::Find())
    debug->DrawWireSphereAxisColours(QyTranslationOf(GetWorldMatrix()), 1.0f, 16);
}

int QySgParticleAttributeVolumeSphere::ApplyToParticle(QySgBasicParticle& particle) {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return 0;
  // A NaN distance fails the comparison and counts as outside. With radius 1, a distance of -0.25
  // gives 1 and a distance of 0 gives 0.
  return m_Sphere.Distance(QyVector4::FromPoint(particle.m_vPosition)) < 0.0f ? 1 : 0;
}
