#pragma once
// The runtime refraction particle node.

#include "engine/particles/QySgBasicParticle.h"
#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime node of refraction particles: as the basic node, with its particles
/// in its system's pool of refraction particles. Main thread only.
class QySgRefractionParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRefractionParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgRefractionParticleNode);

  /// Starts one particle in the lit pool: the emitter's `InitVelocity`
  /// (which places it), then `InitRefractionParticle`.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// The basic set-up.
  virtual void InitRefractionParticle(QySgBasicParticle* record) { InitBasicParticle(record); }
};
