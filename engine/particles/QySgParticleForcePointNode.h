#pragma once
// The runtime particle point force.

#include "engine/particles/QySgParticleForceBase.h"

/// Pushes particles away from its origin.
class QySgParticleForcePointNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForcePointNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleForcePointNode);

  /// velocity += strength x step x w x u, with u = position - O, normalised; w = 1 (a particle at the origin
  /// is pushed along the zero vector).
  void ApplyToParticle(QySgBasicParticle& particle) override;
  void ApplyToParticles(QySgBasicParticle* const* particles, std::uint32_t count) override;
};
