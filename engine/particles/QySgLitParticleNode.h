#pragma once
// The runtime lit particle node.

#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime node of lit particles: as the basic node, with its particles
/// in its system's pool of lit particles. Main thread only.
class QySgLitParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgLitParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgLitParticleNode);

  /// Starts one particle in the lit pool: the emitter's `InitVelocity`
  /// (which places it), then `InitLitParticle`.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// The basic set-up.
  virtual void InitLitParticle(QySgBasicParticle* record) { InitBasicParticle(record); }
};
