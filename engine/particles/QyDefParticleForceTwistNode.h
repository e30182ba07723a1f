#pragma once
// The definition of a particle force twist.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force twist.
class QyDefParticleForceTwistNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceTwistNode();

  QY_DECLARE_CLASS(QyDefParticleForceTwistNode);
};
