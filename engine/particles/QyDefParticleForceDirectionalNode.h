#pragma once
// The definition of a particle force directional.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force directional.
class QyDefParticleForceDirectionalNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceDirectionalNode();

  QY_DECLARE_CLASS(QyDefParticleForceDirectionalNode);
};
