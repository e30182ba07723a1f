#pragma once
// The runtime particle emitter extended node.

#include "engine/particles/QySgParticleEmitterNode.h"

/// The runtime particle emitter extended node.
class QySgParticleEmitterExtendedNode : public QySgParticleEmitterNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterExtendedNode();

  QY_DECLARE_CLASS(QySgParticleEmitterExtendedNode);
};
