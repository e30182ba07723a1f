#pragma once
// The definition of a particle emitter.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a particle emitter.
class QyDefParticleEmitterNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefParticleEmitterNode();

  QY_DECLARE_CLASS(QyDefParticleEmitterNode);
};
