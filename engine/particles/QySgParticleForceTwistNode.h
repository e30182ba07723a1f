#pragma once
// The runtime particle twist force.

#include "engine/particles/QySgParticleForceBase.h"

/// Swirls particles around its Z axis.
class QySgParticleForceTwistNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceTwistNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleForceTwistNode);

  /// velocity += strength x step x w x u, with u = (position - O) x Z, normalised; w = 1.
  void ApplyToParticle(QySgBasicParticle& particle) override;
  void ApplyToParticles(QySgBasicParticle* const* particles, std::uint32_t count) override;
};
