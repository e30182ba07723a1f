#pragma once
// The runtime tracer particle node.

#include "engine/particles/QySgBasicParticleNode.h"

struct QySgTracerParticle;

/// The runtime node of tracer particles: it starts particles in its
/// system's pool of tracer particles, each set up as a basic particle with
/// its whole history at its spawn position (the ribbon starts collapsed).
/// Main thread only.
class QySgTracerParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgTracerParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgTracerParticleNode);

  /// Starts one particle in the tracer pool: the emitter's `InitVelocity`
  /// (which places it), then `InitTracerParticle`.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// The basic set-up, then every history point at the particle's position.
  virtual void InitTracerParticle(QySgTracerParticle* record);
};
