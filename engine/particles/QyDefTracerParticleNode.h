#pragma once
// The definition of a tracer particle.

#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of a tracer particle.
class QyDefTracerParticleNode : public QyDefBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefTracerParticleNode();

  QY_DECLARE_CLASS(QyDefTracerParticleNode);
};
