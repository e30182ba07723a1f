#pragma once
// The runtime particle system node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle system node.
class QySgParticleSystemNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleSystemNode();

  QY_DECLARE_CLASS(QySgParticleSystemNode);
};
