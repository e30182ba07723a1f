#pragma once
// The definition of a particle anti-collision sphere.

#include <cstdint>

#include "engine/particles/QyDefParticleAntiCollisionBase.h"

/// The definition of a particle anti-collision sphere.
///
/// Stored form after the transform definition (little-endian, 272 bytes in
/// all): 268 `Radius`.
class QyDefParticleAntiCollisionSphere : public QyDefParticleAntiCollisionBase {
 public:
  enum StoredAntiCollisionOffset : std::uint32_t {
    STORED_RADIUS = 268,
    STORED_ANTI_COLLISION_SIZE = 272,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleAntiCollisionSphere();

  /// "Radius" and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleAntiCollisionSphere);

  /// A `QySgParticleAntiCollisionSphere` with a sphere of radius 0, appended
  /// to the anti-collision volumes of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The transform part, then `Radius`. Refused (false) for a block shorter
  /// than 272 bytes or a refused transform part.
  bool LoadStoredFields() override;

  /// Radius of the sphere, world units.
  float m_fRadius = 1.0f;
};
