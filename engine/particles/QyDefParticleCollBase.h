#pragma once
// The definition of a particle collision (the base of the collision kinds).

#include <cstdint>
#include <memory>

#include "engine/core/QyDefTransformNode.h"

class QyShapeBase;
class QySgParticleCollBase;

/// The icon texts of the collision and anti-collision classes.
inline constexpr const char* QY_PARTICLE_COLLISION_ICON = "Icons/QyCollisionNode.bmp";

/// What every collision kind's definition has: the response to a particle
/// that reaches the surface ("Kill", "Bounce", "Start Dying", "Stop Motion",
/// "Stop Drawing", "Start Drawing"), the bounce's speed factor and random
/// spreads, and the rest rule's thresholds.
///
/// Stored form after the transform definition (little-endian, 292 bytes in
/// all): 268 `Type`, 272 `BounceMult`, 276 `BounceMultRandom`, 280
/// `BounceReflectionRandomSpread`, 284 `ReflectionVelocityThreshold`, 288
/// `ReflectionDistanceThreshold`. Main thread only.
class QyDefParticleCollBase : public QyDefTransformNode {
 public:
  enum StoredCollOffset : std::uint32_t {
    STORED_TYPE = 268,
    STORED_BOUNCE_MULT = 272,
    STORED_BOUNCE_MULT_RANDOM = 276,
    STORED_REFLECTION_SPREAD = 280,
    STORED_VELOCITY_THRESHOLD = 284,
    STORED_DISTANCE_THRESHOLD = 288,
    STORED_COLL_SIZE = 292,
  };

  /// The responses.
  enum Response : std::uint32_t {
    KILL = 0,
    BOUNCE = 1,
    START_DYING = 2,
    STOP_MOTION = 3,
    STOP_DRAWING = 4,
    START_DRAWING = 5,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleCollBase();

  /// The attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleCollBase);

  /// No node: the base class has no instances.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The transform part, then the fields above. Refused (false) for a block
  /// shorter than 292 bytes or a refused transform part.
  bool LoadStoredFields() override;

  std::uint32_t m_uiType = KILL;
  float m_fBounceMult = 1.0f;
  float m_fBounceMultRandom = 0.0f;
  float m_fBounceReflectionRandomSpread = 0.0f;
  float m_fReflectionVelocityThreshold = 0.0f;
  float m_fReflectionDistanceThreshold = 0.0f;

 protected:
  /// The instancing every kind shares: `collision` set up under `parent`,
  /// appended to the local collisions of its nearest enclosing particle
  /// system (its owner) or else to the particle manager's global ones, and
  /// given `shape`.
  void InitCollInstance(QySgParticleCollBase* collision, std::uint32_t uid, const char* name,
                        QySgNode* parent, std::unique_ptr<QyShapeBase> shape);
};
