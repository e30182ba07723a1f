#pragma once
// The definition of static particles.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/common/QyVector3.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyNodePtr.h"
#include "engine/particles/QyDefParticleNodeBase.h"

/// The definition of static particles, the concrete base of every particle
/// type: the colour, size and texture-atlas attributes, and the material the
/// particles are drawn with (looked up by `MaterialUIDName`, else the first
/// child definition when it is a material, kept in a cache).
///
/// Stored form after the particle type base (little-endian), in the
/// attributes' order: 428 `LockRandColComp`, 432 `FadeColoursOverLifetime`,
/// 436 `ColBase` (4 f32), 452 `ColRand` (4 f32), 468 `LockRandScaleAxes`, 472
/// `SclMin` (3 f32), 484 `SclMax`, 496 `AnimTexDim`, 500 `TileAsTexture`, 504
/// `TileToUse`, 508 `FlipU`, 512 `FlipV`, 516 `RandomiseU`, 520
/// `RandomiseV`, 524 `AnimTexLoops`, 528 `AnimTexLoopsAsFps`, 532 the slot of
/// `MaterialUIDName` (a text reached through the fix-up table; none: empty),
/// 540 the material cache's slot (not read). 548 bytes in all. Main thread
/// only.
class QyDefStaticParticleNode : public QyDefParticleNodeBase {
 public:
  enum StoredStaticOffset : std::uint32_t {
    STORED_LOCK_RAND_COL = 428,
    STORED_FADE_COLOURS = 432,
    STORED_COL_BASE = 436,
    STORED_COL_RAND = 452,
    STORED_LOCK_RAND_SCALE = 468,
    STORED_SCL_MIN = 472,
    STORED_SCL_MAX = 484,
    STORED_ANIM_TEX_DIM = 496,
    STORED_TILE_AS_TEXTURE = 500,
    STORED_TILE_TO_USE = 504,
    STORED_FLIP_U = 508,
    STORED_FLIP_V = 512,
    STORED_RANDOMISE_U = 516,
    STORED_RANDOMISE_V = 520,
    STORED_ANIM_TEX_LOOPS = 524,
    STORED_ANIM_TEX_LOOPS_AS_FPS = 528,
    STORED_MATERIAL_NAME = 532,
    STORED_MATERIAL_CACHE = 540,
    STORED_STATIC_SIZE = 548,
  };

  /// An object with the identity of its class's descriptor.
  QyDefStaticParticleNode();

  /// The attributes above and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefStaticParticleNode);

  /// A static particle node, entered in its nearest emitter's types.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The particle type part, then the fields above. Refused (false) for a
  /// block shorter than 548 bytes or a material name that does not end
  /// inside the block.
  bool LoadStoredFields() override;
  /// The material cache dropped, then the definition's release.
  void OnRelease() override;
  /// The material cache dropped and looked up once more, the first update
  /// due; 1.
  int Reset() override;
  /// A material definition becomes the cache and gives `MaterialUIDName`
  /// its name ("NoName" without one); anything else is ignored.
  void LinkNode(QyNodeBase* other) override;

  /// The material to draw with (counted), or an empty handle. An empty
  /// cache is filled by name first, then from a first child material; a
  /// lookup that finds nothing is tried again at the next call.
  QyNodePtr GetMaterial();

  std::uint32_t m_uiLockRandColComp = 0;
  std::uint32_t m_uiFadeColoursOverLifetime = 0;
  QyfRGBA m_ColBase{1.0f, 1.0f, 1.0f, 1.0f};
  QyfRGBA m_ColRand{0.0f, 0.0f, 0.0f, 0.0f};
  std::uint32_t m_uiLockRandScaleAxes = 0;
  QyVector3 m_vSclMin{1.0f, 1.0f, 1.0f};
  QyVector3 m_vSclMax{1.0f, 1.0f, 1.0f};
  /// The texture is an atlas of D x D tiles; 0 (and 65,536 or more): none.
  std::uint32_t m_uiAnimTexDim = 0;
  std::uint32_t m_uiTileAsTexture = 0;
  /// Stored with the definition; nothing reads it.
  std::uint32_t m_uiTileToUse = 0xFFFFFFFFu;
  std::uint32_t m_uiFlipU = 0;
  std::uint32_t m_uiFlipV = 0;
  std::uint32_t m_uiRandomiseU = 0;
  std::uint32_t m_uiRandomiseV = 0;
  float m_fAnimTexLoops = 1.0f;
  std::uint32_t m_uiAnimTexLoopsAsFps = 0;
  QyString m_strMaterialUIDName;

  /// The atlas size in use: `AnimTexDim`, or 0 when it is 65,536 or more (no
  /// atlas: a larger size would overflow the tile count).
  std::uint32_t GetAtlasDim() const { return m_uiAnimTexDim < 65536u ? m_uiAnimTexDim : 0u; }

 private:
  QyNodePtr m_ptrMaterial;
};
