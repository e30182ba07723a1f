#pragma once
// The definition of a particle disk collision.

#include <cstdint>

#include "engine/particles/QyDefParticleCollBase.h"

/// The definition of a particle disk collision.
///
/// Stored form after the collision definition (little-endian, 296 bytes
/// in all): 292 `Radius`.
class QyDefParticleCollDiskNode : public QyDefParticleCollBase {
 public:
  enum StoredDiskOffset : std::uint32_t {
    STORED_RADIUS = 292,
    STORED_DISK_SIZE = 296,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleCollDiskNode();

  /// The attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleCollDiskNode);

  /// A `QySgParticleCollDiskNode` with its shape, entered in the collisions of its scope.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The collision part, then the fields above. Refused (false) for a block
  /// shorter than 296 bytes or a refused collision part.
  bool LoadStoredFields() override;

  /// Disk radius, world units.
  float m_fRadius = 1.0f;
};
