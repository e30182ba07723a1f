#pragma once
// The definition of a 2D tracer particle.

#include "engine/particles/QyDefTracerParticleNode.h"

/// The definition of 2D tracer particles: tracer particles whose ribbon
/// lies in the x-y plane of their own coordinates and goes to the GUI and
/// 2D layer. Stored as the tracer definition. Main thread only.
class QyDef2DTracerParticleNode : public QyDefTracerParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDef2DTracerParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDef2DTracerParticleNode);

  /// A 2D tracer particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
