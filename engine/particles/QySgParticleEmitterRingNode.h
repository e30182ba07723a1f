#pragma once
// The runtime particle emitter ring node.

#include "engine/particles/QySgParticleEmitterNode.h"

/// The runtime particle emitter ring node.
class QySgParticleEmitterRingNode : public QySgParticleEmitterNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterRingNode();

  QY_DECLARE_CLASS(QySgParticleEmitterRingNode);
};
