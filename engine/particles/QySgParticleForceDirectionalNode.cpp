/*
 * Pushes particles along the force's Z axis with full weight, wherever they are. The one-particle
 * form goes through StrengthStep and Push; the batch form offers the whole array to PushLanes and,
 * when that declines, hands PushAll a callback giving the same direction. A change to the
 * direction has to be made in all three places.
 */
#include "engine/particles/QySgParticleForceDirectionalNode.h"

#include <cmath>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyDefParticleForceBase.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/particles/QySgBasicParticle.h"

QySgParticleForceDirectionalNode::QySgParticleForceDirectionalNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleForceDirectionalNode, QySgParticleForceBase, "QPFl", 540,
                QyParticleManager::Find())

void QySgParticleForceDirectionalNode::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                          QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_PARTICLE_FORCE_ICON, QY_PARTICLE_FORCE_ICON);
}

void QySgParticleForceDirectionalNode::ApplyToParticle(QySgBasicParticle& particle) {
  const QyMatrix44& m = ForceMatrix();
  float s = 0.0f;
  if (!StrengthStep(particle, m, s)) return;
  Push(particle, s, 1.0f, Unit(QyMatrixRow(m, 2)));
}

void QySgParticleForceDirectionalNode::ApplyToParticles(QySgBasicParticle* const* particles,
                                                        std::uint32_t count) {
  // True means the batch is done, and going on would push it a second time.
  if (PushLanes(particles, count, LaneDirection::ALONG_Z)) return;
  // One direction for every particle.
  PushAll(particles, count,
          [](const QySgBasicParticle& /*p*/, const QyMatrix44& m) { return Unit(QyMatrixRow(m, 2)); });
}
