#pragma once
// The runtime particle funnel force.

#include "engine/particles/QySgParticleForceBase.h"

/// Pulls particles towards its Z axis and pushes them along it.
class QySgParticleForceFunnelNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceFunnelNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleForceFunnelNode);

  /// velocity += strength x step x w x u, with the pull towards the axis (weight k from 0 inside
  /// `InnerRadius` to 1 from `OuterRadius` on) blended with the push along Z; nothing when the node's matrix
  /// cannot be inverted.
  void ApplyToParticle(QySgBasicParticle& particle) override;
};
