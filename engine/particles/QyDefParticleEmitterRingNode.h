#pragma once
// The definition of a ring emitter.

#include <cstdint>

#include "engine/particles/QyDefParticleEmitterNode.h"

/// The definition of a ring emitter: the generic emitter's attributes, then
/// the ring's radius and the arc between two angles (radians) on which its
/// particles start.
///
/// Stored form: the emitter's, then 492 `Radius`, 496 `RingStartAngle`, 500
/// `RingEndAngle` (504 bytes in all). Main thread only.
class QyDefParticleEmitterRingNode : public QyDefParticleEmitterNode {
 public:
  enum StoredRingOffset : std::uint32_t {
    STORED_RADIUS = 492,
    STORED_START_ANGLE = 496,
    STORED_END_ANGLE = 500,
    STORED_RING_SIZE = 504,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleEmitterRingNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleEmitterRingNode);

  /// A ring emitter in its nearest particle system; an empty handle when
  /// there is none (the node still hangs under its parent).
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The emitter part, then the ring's; refused (false) for a block shorter
  /// than 504 bytes.
  bool LoadStoredFields() override;

  float m_fRadius = 1.0f;
  float m_fRingStartAngle = 0.0f;
  float m_fRingEndAngle = 6.2831855f;
};
