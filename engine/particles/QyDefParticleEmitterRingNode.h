#pragma once
// The definition of a particle emitter ring.

#include "engine/particles/QyDefParticleEmitterNode.h"

/// The definition of a particle emitter ring.
class QyDefParticleEmitterRingNode : public QyDefParticleEmitterNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleEmitterRingNode();

  QY_DECLARE_CLASS(QyDefParticleEmitterRingNode);
};
