#pragma once
// The definition of an orientated particle.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/common/QyVector4.h"
#include "engine/particles/QyDefBasicParticleNode.h"

/// The definition of orientated particles: basic particles that start turned
/// by a random axis-angle rotation and keep turning by a random axis-angle
/// rate. Each particle is drawn as a quad in the plane of its orientation, or,
/// when `SpawnDefUid` names a definition, by an instance of that definition
/// that follows it.
///
/// Stored form after the basic particle definition (little-endian): 612 the
/// slot of `SpawnDefUid` (a text reached through the fix-up table; none:
/// empty), 620 unused, 624 `m_startOriAxisAngMin` (4 f32), 640
/// `m_startOriAxisAngMax`, 656 `AngVelMin`, 672 `AngVelMax`, 688 to 727
/// unused. 728 bytes in all. Main thread only.
class QyDefOrientatedParticleNode : public QyDefBasicParticleNode {
 public:
  enum StoredOrientatedOffset : std::uint32_t {
    STORED_SPAWN_DEF = 612,
    STORED_START_MIN = 624,
    STORED_START_MAX = 640,
    STORED_ANG_VEL_MIN = 656,
    STORED_ANG_VEL_MAX = 672,
    STORED_ORIENTATED_SIZE = 728,
  };

  /// An object with the identity of its class's descriptor.
  QyDefOrientatedParticleNode();

  /// The attributes above (the start ranges as groups with their four
  /// members) and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefOrientatedParticleNode);

  /// An orientated particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The basic part, then the fields above. Refused (false, nothing
  /// changed) for a block shorter than 728 bytes, a spawn name that does not
  /// end inside the block, or a refused basic part.
  bool LoadStoredFields() override;

  /// The name of the definition instanced once per particle; empty: quads.
  QyString m_strSpawnDefUid;
  /// Bounds of the start rotation: axis x, y, z and angle in degrees.
  QyVector4 m_startOriAxisAngMin;
  QyVector4 m_startOriAxisAngMax;
  /// Bounds of the angular velocity: axis x, y, z and angle in degrees.
  QyVector4 m_vAngVelMin;
  QyVector4 m_vAngVelMax;
};
