#pragma once
// The runtime particle system node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle system node.
class QySgParticleSystemNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleSystemNode();

  QY_DECLARE_CLASS(QySgParticleSystemNode);

  // Time kept by saved games.
  /// The time the system has run.
  float GetAccumulatedTime() const { return m_fAccumulatedTime; }
  void SetAccumulatedTime(float seconds) { m_fAccumulatedTime = seconds; }
  /// The longest a particle of the system lives: the greatest maximum life
  /// plus maximum death time of its particle types (none yet: 0).
  virtual float GetMaxLifetime() const { return 0.0f; }
  /// Runs the system ahead by `time` in steps of `step` seconds (a step not
  /// above 0 runs nothing).
  virtual void PreRoll(float time, float step);

 private:
  float m_fAccumulatedTime = 0.0f;
};
