#pragma once
// The definition of a particle force bidirectional.

#include "engine/particles/QyDefParticleForceBase.h"

/// The definition of a particle force bidirectional.
class QyDefParticleForceBidirectionalNode : public QyDefParticleForceBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleForceBidirectionalNode();

  QY_DECLARE_CLASS(QyDefParticleForceBidirectionalNode);
};
