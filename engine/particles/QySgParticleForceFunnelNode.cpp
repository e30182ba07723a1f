/*
 * Draws particles in towards the force's Z axis when far from it and drives them along the axis
 * when close, blending the two between an inner and an outer radius. The distance is measured in
 * the force's local frame, while the resulting direction is built in world space for Push.
 */
#include "engine/particles/QySgParticleForceFunnelNode.h"

#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyDefParticleForceFunnelNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QyShapeBase.h"

QySgParticleForceFunnelNode::QySgParticleForceFunnelNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceFunnelNode, QySgParticleForceBase, "QPFf", 540, QyParticleManager::Find())

void QySgParticleForceFunnelNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                     QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QySgParticleForceFunnelNode::ApplyToParticle(QySgBasicParticle& particle) {
  const QyMatrix44& m = ForceMatrix();
  float s = 0.0f;
  if (!StrengthStep(particle, m, s)) return;
  const auto* d = dynamic_cast<const QyDefParticleForceFunnelNode*>(GetForceDef());
  QyMatrix44 inverse;
  // A matrix that cannot be inverted (a scale of 0) has no axis to pull to.
  if (!d || !QyParticleInvertAffine(m, inverse)) return;
  // In the local frame the axis is x = y = 0, so the radii scale with the matrix.
  const QyVector3 local = QyVector3::TransformPoint(particle.m_vPosition, inverse);
  const float rho = std::sqrt(local.x * local.x + local.y * local.y);
  // From the outer radius on, fully pulled; this also covers equal radii,
  // where the blend would be 0 / 0.
  float k = 1.0f;
  // The division is reached with inner <= rho < outer, so the divisor is above 0. Radii 1 and 3
  // with rho 2 give k = 0.5.
  if (rho < d->m_fOuterRadius) {
    k = rho < d->m_fInnerRadius ? 0.0f : (rho - d->m_fInnerRadius) / (d->m_fOuterRadius - d->m_fInnerRadius);
  }
  const QyVector3 n = QyVector3::TransformNormal(Unit(QyVector3(local.x, local.y, 0.0f)), m);
  // Normalised as a whole, so the two multipliers steer the direction and not the size of the
  // push.
  const QyVector3 u = Unit(QyParticleScale(-k * d->m_fDragMultiplier, n) +
                           QyParticleScale((1.0f - k) * d->m_fPushMultiplier, QyMatrixRow(m, 2)));
  Push(particle, s, 1.0f, u);
}
