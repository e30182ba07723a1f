#pragma once
// The definition of optimised ripples.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyNodePtr.h"

/// The definition of optimised ripples: rings growing and fading on a
/// square of the node's XZ plane (`QySgRipples`).
///
/// Stored form after the transform definition (little-endian, 308 bytes in
/// all): 268 `NumParticles`, 272 `FalloffDistance`, 276 `ScaleX`, 280
/// `Speed`, 284 `MaterialDefUid` (an 8-byte text slot), 292 `ColourRGB`
/// (red, green, blue; its alpha is `ColourA`), 304 `ColourA`. The material
/// cache is not stored.
class QyDefRipples : public QyDefTransformNode {
 public:
  enum StoredRipplesOffset : std::uint32_t {
    STORED_NUM_PARTICLES = 268,
    STORED_FALLOFF = 272,
    STORED_SCALE_X = 276,
    STORED_SPEED = 280,
    STORED_MATERIAL_NAME = 284,
    STORED_COLOUR_RGB = 292,
    STORED_COLOUR_A = 304,
    STORED_RIPPLES_SIZE = 308,
  };

  /// An object with the identity of its class's descriptor.
  QyDefRipples();

  /// The attributes below, in this order, and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRipples);

  /// A `QySgRipples` under `parent`, with the definition's transform.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The transform part, then the fields above. Refused (false) for a block
  /// shorter than 308 bytes, a material name that does not end inside the
  /// block or a refused transform part.
  bool LoadStoredFields() override;
  /// The material cache dropped, then the definition's release.
  void OnRelease() override;
  /// The material cache dropped and looked up again, the first update due;
  /// 1.
  int Reset() override;
  /// A material definition becomes the cache and gives `MaterialDefUid` its
  /// name; anything else is ignored.
  void LinkNode(QyNodeBase* other) override;

  /// The material to draw with (counted), or an empty handle: an empty cache
  /// is filled by `MaterialDefUid` from the material manager; a lookup that
  /// finds nothing is tried again at the next call.
  QyNodePtr GetMaterial();

  /// Number of ripples (times the instance's `NumPointsMultiplier`).
  std::uint32_t m_uiNumParticles = 100;
  /// Only ripples within this distance of the camera are drawn.
  float m_fFalloffDistance = 10.0f;
  /// The half size a ripple reaches before it starts again.
  float m_fScaleX = 1.0f;
  /// Growth of the half size, units per second.
  float m_fSpeed = 1.0f;
  /// Name of the material definition to draw with.
  QyString m_strMaterialDefUid;
  /// Ripple colour (1.0 full); the alpha channel is unused.
  QyfRGBA m_ColourRGB{1.0f, 1.0f, 1.0f, 1.0f};
  /// Alpha of a new ripple, 1.0 full.
  float m_fColourA = 1.0f;

 private:
  QyNodePtr m_ptrMaterial;
};
