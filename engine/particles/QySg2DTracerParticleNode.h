#pragma once
// The runtime 2D tracer particle node.

#include "engine/particles/QySgTracerParticleNode.h"

/// The runtime 2D tracer particle node.
class QySg2DTracerParticleNode : public QySgTracerParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySg2DTracerParticleNode();

  QY_DECLARE_CLASS(QySg2DTracerParticleNode);
};
