#pragma once
// The runtime extended emitter.

#include "engine/particles/QySgParticleEmitterNode.h"

/// The extended emitter: spawns in cycles of `EmitterLifetime` seconds, its
/// rate and the speed factor of its particles following its strategies over
/// each cycle; `SpawnDelay` lies between cycles and `NumSpawnings` counts the
/// cycles of burst mode. It honours the pause flag but not the switch that
/// turns particles off: it keeps starting particles, which the frozen pools
/// keep. Main thread only.
class QySgParticleEmitterExtendedNode : public QySgParticleEmitterNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterExtendedNode();

  /// "InternalEmitterAge", "InternalCurrentSpawnRate",
  /// "InternalCurrentSpawnVelocity".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgParticleEmitterExtendedNode);

  /// The generic reset, then velocity factor, rate and age 0.
  int Reset() override;
  /// The generic trigger, then age 0.
  int Trigger() override;
  /// The cycle's step (see the class).
  void Update() override;
  /// The generic placement, then the velocity times (velocity factor x
  /// `SpawnVelocityMultiplier`).
  void InitVelocity(QySgBasicParticle* record) override;

  float m_fCurrentSpawnVelocity = 0.0f;
  float m_fCurrentSpawnRate = 0.0f;
  float m_fEmitterAge = 0.0f;
};
