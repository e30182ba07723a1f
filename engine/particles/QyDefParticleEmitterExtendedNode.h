#pragma once
// The definition of a particle emitter extended.

#include "engine/particles/QyDefParticleEmitterNode.h"

/// The definition of a particle emitter extended.
class QyDefParticleEmitterExtendedNode : public QyDefParticleEmitterNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleEmitterExtendedNode();

  QY_DECLARE_CLASS(QyDefParticleEmitterExtendedNode);
};
