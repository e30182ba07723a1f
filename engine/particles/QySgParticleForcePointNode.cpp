/*
 * Pushes particles straight away from the force's origin with a weight of 1, so distance does not
 * enter the weight. The batch form tries PushLanes with FROM_ORIGIN and otherwise has PushAll work
 * out the direction particle by particle; both must agree with ApplyToParticle.
 */
#include "engine/particles/QySgParticleForcePointNode.h"

#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"

QySgParticleForcePointNode::QySgParticleForcePointNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForcePointNode, QySgParticleForceBase, "QPFp", 540, QyParticleManager::Find())

void QySgParticleForcePointNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QySgParticleForcePointNode::ApplyToParticle(QySgBasicParticle& particle) {
  const QyMatrix44& m = ForceMatrix();
  float s = 0.0f;
  if (!StrengthStep(particle, m, s)) return;
  Push(particle, s, 1.0f, Unit(particle.m_vPosition - QyMatrixRow(m, 3)));
}

void QySgParticleForcePointNode::ApplyToParticles(QySgBasicParticle* const* particles, std::uint32_t count) {
  // A batch PushLanes has taken must not reach PushAll as well, or it would be pushed twice.
  if (PushLanes(particles, count, LaneDirection::FROM_ORIGIN)) return;
  PushAll(particles, count, [](const QySgBasicParticle& p, const QyMatrix44& m) {
    return Unit(p.m_vPosition - QyMatrixRow(m, 3));
  });
}
