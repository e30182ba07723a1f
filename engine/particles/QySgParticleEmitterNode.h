#pragma once
// The runtime particle emitter node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle emitter node.
class QySgParticleEmitterNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterNode();

  QY_DECLARE_CLASS(QySgParticleEmitterNode);
};
