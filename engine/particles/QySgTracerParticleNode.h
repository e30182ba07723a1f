#pragma once
// The runtime tracer particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime tracer particle node.
class QySgTracerParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgTracerParticleNode();

  QY_DECLARE_CLASS(QySgTracerParticleNode);
};
