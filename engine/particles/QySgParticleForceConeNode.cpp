/*
 * Pushes particles away from the force's origin when they lie within a cone around its Z axis,
 * with a weight that fades across a band outside it. ApplyToParticle compares cosines, so the
 * particle's angle itself is not computed; DebugRender draws the inner and outer cones from the
 * same two angles.
 */
#include "engine/particles/QySgParticleForceConeNode.h"

#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyDefParticleForceConeNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/render/QyDebugManager.h"

QySgParticleForceConeNode::QySgParticleForceConeNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceConeNode, QySgParticleForceBase, "QPFc", 540, QyParticleManager::Find())

void QySgParticleForceConeNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

namespace {

// Radians per degree, pi / 180; the definition's angles are in degrees.
constexpr float kDegrees = 0.017453292f;

}  // namespace

void QySgParticleForceConeNode::ApplyToParticle(QySgBasicParticle& particle) {
  const QyMatrix44& m = ForceMatrix();
  float s = 0.0f;
  if (!StrengthStep(particle, m, s)) return;
  const auto* d = dynamic_cast<const QyDefParticleForceConeNode*>(GetForceDef());
  if (!d) return;
  const QyVector3 u = Unit(particle.m_vPosition - QyMatrixRow(m, 3));
  const float c = QyParticleDot(Unit(QyMatrixRow(m, 2)), u);
  const float a = std::cos(d->m_fConeAngle * kDegrees);
  const float b = std::cos((d->m_fConeAngle + d->m_fFalloffAngle) * kDegrees);
  float w = 0.0f;
  // A cosine falls as its angle grows, so a cosine of at least a means inside the cone.
  if (a <= c) {
    w = 1.0f;
  } else if (!(b > c)) {
    // Reached with b <= c < a, so the divisor is above 0. Cone and falloff angles of 30 give a =
    // 0.866 and b = 0.5; c = 0.683 then gets weight 0.5.
    w = (c - b) / (a - b);
  }
  Push(particle, s, w, u);
}

void QySgParticleForceConeNode::DebugRender() {
  if (!(GetBaseFlags() & QY_BASEFLAG_ENABLED)) return;
  const auto* d = dynamic_cast<const QyDefParticleForceConeNode*>(GetForceDef());
  QyDebugManager* debug = QyDebugManager::Find();
  if (d && debug) {
    debug->SetWorldMatrix(GetWorldMatrix());
    const float angles[2] = {d->m_fConeAngle, d->m_fConeAngle + d->m_fFalloffAngle};
    const std::uint32_t colours[2] = {0x80008000u, 0x80004000u};
    for (int i = 0; i < 2; ++i) {
      const float sine = std::sin(angles[i] * kDegrees);
      const float cosine = std::cos(angles[i] * kDegrees);
      const QyRGBA colour(colours[i]);
      const QyVector3 origin;
      // Each line has length 1, as sine and cosine are its two parts, and ends on the circle drawn
      // below.
      debug->DrawLine(origin, QyVector3(0.0f, sine, cosine), colour);
      debug->DrawLine(origin, QyVector3(0.0f, -sine, cosine), colour);
      debug->DrawLine(origin, QyVector3(sine, 0.0f, cosine), colour);
      debug->DrawLine(origin, QyVector3(-sine, 0.0f, cosine), colour);
      debug->DrawCircleZ(colours[i], QyVector3(0.0f, 0.0f, cosine), sine, 16);
    }
    debug->ResetWorldMatrix();
  }
  QyDrawParticleGlyph(QY_PARTICLE_FORCE_GLYPH, QY_PARTICLE_GLYPH_COLOUR, QyTranslationOf(GetWorldMatrix()));
}
