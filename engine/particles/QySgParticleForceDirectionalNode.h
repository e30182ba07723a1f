#pragma once
// The runtime particle directional force.

#include "engine/particles/QySgParticleForceBase.h"

/// Pushes particles along its Z axis.
class QySgParticleForceDirectionalNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceDirectionalNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleForceDirectionalNode);

  /// velocity += strength x step x w x u, with u = Z normalised; w = 1.
  void ApplyToParticle(QySgBasicParticle& particle) override;
  void ApplyToParticles(QySgBasicParticle* const* particles, std::uint32_t count) override;
};
