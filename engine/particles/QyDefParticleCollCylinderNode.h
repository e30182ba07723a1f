#pragma once
// The definition of a particle cylinder collision.

#include <cstdint>

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle cylinder collision.
///
/// Stored form after the collision definition (little-endian, 300 bytes
/// in all): 292 `Radius`, 296 `Height`.
class QyDefParticleCollCylinderNode : public QyDefParticleCollBase {
 public:
  enum StoredCylinderOffset : std::uint32_t {
    STORED_RADIUS = 292,
    STORED_HEIGHT = 296,
    STORED_CYLINDER_SIZE = 300,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleCollCylinderNode();

  /// The attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleCollCylinderNode);

  /// A `QySgParticleCollCylinderNode` with its shape, entered in the collisions of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The collision part, then the fields above. Refused (false) for a block
  /// shorter than 300 bytes or a refused collision part.
  bool LoadStoredFields() override;

  /// Radius, local units.
  float m_fRadius = 1.0f;
  /// Half height along the local Z axis, local units.
  float m_fHeight = 1.0f;
};
