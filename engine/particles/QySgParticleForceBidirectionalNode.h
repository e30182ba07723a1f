#pragma once
// The runtime particle bidirectional force.

#include "engine/particles/QySgParticleForceBase.h"

/// Pushes particles away from its XY plane, both ways.
class QySgParticleForceBidirectionalNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceBidirectionalNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleForceBidirectionalNode);

  /// velocity += strength x step x w x u, with u = Z normalised; w = the cosine between Z and the particle's
  /// direction from O, or its sign without `DirectionalFalloff` (0 in the plane).
  void ApplyToParticle(QySgBasicParticle& particle) override;
};
