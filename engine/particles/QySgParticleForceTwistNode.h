#pragma once
// The runtime particle force twist node.

#include "engine/particles/QySgParticleForceBase.h"

/// The runtime particle force twist node.
class QySgParticleForceTwistNode : public QySgParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleForceTwistNode();

  QY_DECLARE_CLASS(QySgParticleForceTwistNode);
};
