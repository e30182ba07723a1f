#pragma once
// The definition of a 2D tracer particle.

#include "engine/particles/QyDefTracerParticleNode.h"

/// The definition of a 2D tracer particle.
class QyDef2DTracerParticleNode : public QyDefTracerParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDef2DTracerParticleNode();

  QY_DECLARE_CLASS(QyDef2DTracerParticleNode);
};
