#pragma once
// The runtime 2D tracer particle node.

#include "engine/particles/QySgTracerParticle.h"
#include "engine/particles/QySgTracerParticleNode.h"

/// The runtime node of 2D tracer particles: as the tracer node, with its
/// particles in its system's pool of 2D tracer particles and no debug
/// marker. Main thread only.
class QySg2DTracerParticleNode : public QySgTracerParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySg2DTracerParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySg2DTracerParticleNode);

  /// Draws nothing.
  void DebugRender() override {}
  /// Starts one particle in the 2D tracer pool: the emitter's
  /// `InitVelocity` (which places it), then `Init2DTracerParticle`.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// The tracer set-up.
  virtual void Init2DTracerParticle(QySgTracerParticle* record) { InitTracerParticle(record); }
};
