#pragma once
// The runtime particle emitter node.

#include "engine/core/QySgTransformNode.h"

/// The runtime particle emitter node.
class QySgParticleEmitterNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgParticleEmitterNode();

  QY_DECLARE_CLASS(QySgParticleEmitterNode);

  /// "SpawnRateMultiplier": scales the emitter's spawn rate.
  float GetSpawnRateMultiplier() const { return m_fSpawnRateMultiplier; }
  void SetSpawnRateMultiplier(float value) { m_fSpawnRateMultiplier = value; }

 private:
  float m_fSpawnRateMultiplier = 1.0f;
};
