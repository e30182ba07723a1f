#pragma once
// The runtime 2D particle node.

#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime node of 2D particles: as the basic node, with its particles
/// in its system's pool of 2D particles and no debug marker. Main thread
/// only.
class QySg2DParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySg2DParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySg2DParticleNode);

  /// Draws nothing.
  void DebugRender() override {}
  /// Starts one particle in the 2D pool: the emitter's `InitVelocity`
  /// (which places it), then `Init2DParticle`.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// The basic set-up.
  virtual void Init2DParticle(QySgBasicParticle* record) { InitBasicParticle(record); }
};
