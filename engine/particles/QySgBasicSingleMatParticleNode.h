#pragma once
// The runtime basic single-material particle node.

#include "engine/particles/QySgBasicParticleNode.h"

/// The runtime node of basic single-material particles: basic particles
/// started in the system's single-material pool, which draws them in bulk.
/// Main thread only.
class QySgBasicSingleMatParticleNode : public QySgBasicParticleNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBasicSingleMatParticleNode();

  /// The icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgBasicSingleMatParticleNode);

  /// As the basic type, into the single-material pool; nothing while that
  /// pool is not registered.
  void InitParticle(QySgParticleEmitterNode* emitter) override;
  /// The basic set-up; nothing else.
  virtual void InitSingleMatParticle(QySgBasicParticle* record);
};
