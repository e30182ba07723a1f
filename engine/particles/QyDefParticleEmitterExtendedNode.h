#pragma once
// The definition of an extended emitter.

#include <cstdint>

#include "engine/particles/QyDefParticleEmitterNode.h"

/// The definition of an extended emitter: the generic emitter's attributes,
/// then the seconds of one cycle and the strategies its rate and speed
/// follow over a cycle.
///
/// Stored form: the emitter's, then 492 `EmitterLifetime`, 496
/// `SpawnRateStrategy`, 500 `SpawnVelocityStrategy` (504 bytes in all). Main
/// thread only.
class QyDefParticleEmitterExtendedNode : public QyDefParticleEmitterNode {
 public:
  enum StoredExtendedOffset : std::uint32_t {
    STORED_LIFETIME = 492,
    STORED_RATE_STRATEGY = 496,
    STORED_VELOCITY_STRATEGY = 500,
    STORED_EXTENDED_SIZE = 504,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleEmitterExtendedNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleEmitterExtendedNode);

  /// An extended emitter in its nearest particle system; an empty handle
  /// when there is none (the node still hangs under its parent).
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The emitter part, then the cycle's; refused (false) for a block shorter
  /// than 504 bytes.
  bool LoadStoredFields() override;

  float m_fEmitterLifetime = 0.0f;
  std::uint32_t m_uiSpawnRateStrategy = 0;
  std::uint32_t m_uiSpawnVelocityStrategy = 0;
};
