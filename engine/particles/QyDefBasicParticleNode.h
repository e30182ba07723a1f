#pragma once
// The definition of basic particles.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/particles/QyDefStaticParticleNode.h"

/// The definition of basic particles: static particles that move, spin,
/// grow per second and are pushed by forces and stopped by collisions of
/// their own system and of the global lists (as the four flags choose).
///
/// Stored form after the static particle definition (little-endian), in the
/// attributes' order: 548 `UseGlobalParticleColls`, 552
/// `UseGlobalParticleAffectors`, 556 `GlobalAffectorGroupId`, 560
/// `UseLocalParticleColls`, 564 `UseLocalParticleAffectors`, 568 `ZRotMin`,
/// 572 `ZrotMax`, 576 `AccMin`, 580 `AccMax`, 584
/// `AffectorForceMultiplierMin`, 588 `AffectorForceMultiplierMax`, 592
/// `AddScalePerSecond` (three f32 in a 16-byte slot), 608 the flag dying
/// particles move. 612 bytes in all. Main thread only.
class QyDefBasicParticleNode : public QyDefStaticParticleNode {
 public:
  enum StoredBasicOffset : std::uint32_t {
    STORED_USE_GLOBAL_COLLS = 548,
    STORED_USE_GLOBAL_AFFECTORS = 552,
    STORED_GROUP_ID = 556,
    STORED_USE_LOCAL_COLLS = 560,
    STORED_USE_LOCAL_AFFECTORS = 564,
    STORED_ZROT_MIN = 568,
    STORED_ZROT_MAX = 572,
    STORED_ACC_MIN = 576,
    STORED_ACC_MAX = 580,
    STORED_FORCE_MUL_MIN = 584,
    STORED_FORCE_MUL_MAX = 588,
    STORED_ADD_SCALE = 592,
    STORED_DYING_MOVE = 608,
    STORED_BASIC_SIZE = 612,
  };

  /// An object with the identity of its class's descriptor.
  QyDefBasicParticleNode();

  /// The attributes above and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefBasicParticleNode);

  /// A basic particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The static part, then the fields above. Refused (false) for a block
  /// shorter than 612 bytes or a refused static part.
  bool LoadStoredFields() override;
  /// The static definition's reset.
  int Reset() override { return QyDefStaticParticleNode::Reset(); }

  std::uint32_t m_uiUseGlobalParticleColls = 1;
  std::uint32_t m_uiUseGlobalParticleAffectors = 1;
  std::uint32_t m_uiGlobalAffectorGroupId = 0;
  std::uint32_t m_uiUseLocalParticleColls = 1;
  std::uint32_t m_uiUseLocalParticleAffectors = 1;
  /// Bounds of the spin rate (turns per second) and of the start angle
  /// (radians).
  float m_fZRotMin = 0.0f;
  float m_fZrotMax = 0.0f;
  float m_fAccMin = 0.0f;
  float m_fAccMax = 0.0f;
  float m_fAffectorForceMultiplierMin = 1.0f;
  float m_fAffectorForceMultiplierMax = 1.0f;
  /// Size added per second, per axis.
  QyVector3 m_vAddScalePerSecond;
  /// Non-zero: dying particles go on being pushed and moving (no attribute
  /// sets it).
  std::uint32_t m_uiDyingParticlesMove = 1;
};
