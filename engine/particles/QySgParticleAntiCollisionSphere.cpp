/*
 * Keeps a sphere shape in step with its node and tests batches of particles against it. Update
 * writes matrix and radius into the shape, and ApplyToParticles reads them from there, so a
 * changed multiplier takes effect at the next unpaused Update.
 */
#include "engine/particles/QySgParticleAntiCollisionSphere.h"

#include <typeinfo>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyScenePause.h"
#include "engine/particles/QyDefParticleAntiCollisionSphere.h"
#include "engine/particles/QyDefParticleCollBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QyShapeSphere.h"
#include "engine/render/QyDebugManager.h"

QySgParticleAntiCollisionSphere::QySgParticleAntiCollisionSphere() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleAntiCollisionSphere, QySgParticleAntiCollisionBase, "QPNs", 528,
                QyParticleManager::Find())

void QySgParticleAntiCollisionSphere::RegisterAttributes(QyAttributeList* attributes,
                                                         QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_COLLISION_ICON, QY_PARTICLE_COLLISION_ICON);
  if (attributes) attributes->AddValue("RadiusMultiplier", 0x6, &m_fRadiusMultiplier);
}

void QySgParticleAntiCollisionSphere::Update() {
  if (g_scenePaused) return;
  // The cast is unchecked, so a shape given to SetShape must be a QyShapeSphere or derived from
  // it.
  auto* shape = static_cast<QyShapeSphere*>(GetShape());
  if (!shape) return;
  shape->SetMatrix(GetWorldMatrixForWrite());
  const auto* d = dynamic_cast<const QyDefParticleAntiCollisionSphere*>(GetDefinition());
  // A multiplier of 1.5 and a definition radius of 4 give 6; without a sphere definition the
  // radius is 0.
  shape->m_fRadius = m_fRadiusMultiplier * (d ? d->m_fRadius : 0.0f);
}

void QySgParticleAntiCollisionSphere::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  const QyVector3 origin = QyTranslationOf(GetWorldMatrix());
  const auto* d = dynamic_cast<const QyDefParticleAntiCollisionSphere*>(GetDefinition());
  if (QyDebugManager* debug = QyDebugManager::Find(); debug && d) {
    debug->DrawWireSphereAxisColours(origin, m_fRadiusMultiplier * d->m_fRadius, 16);
  }
  QyDrawParticleGlyph(QY_PARTICLE_COLLISION_GLYPH, QY_PARTICLE_GLYPH_COLOUR, origin);
}

void QySgParticleAntiCollisionSphere::ApplyToParticles(QySgBasicParticle* const* particles,
                                                       std::uint32_t count, std::uint8_t* open) {
  const QyShapeBase* shape = GetShape();
  // The loop below names QyShapeSphere::Distance outright, which skips virtual dispatch and would
  // miss an override, so only the exact type may take it. The null test must come first, since
  // typeid on a dereferenced null pointer throws. The loop also bypasses ApplyToParticle: a
  // subclass that changes that test must override this method too.
  if (!shape || typeid(*shape) != typeid(QyShapeSphere)) {
    QySgParticleAntiCollisionBase::ApplyToParticles(particles, count, open);
    return;
  }
  const auto& sphere = static_cast<const QyShapeSphere&>(*shape);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (open[i] && sphere.QyShapeSphere::Distance(QyVector4::FromPoint(particles[i]->m_vPosition)) < 0.0f)
      open[i] = 0;
  }
}
