#pragma once
// The definition of optimised rain.

#include <cstdint>

#include "engine/common/QyfRGBA.h"
#include "engine/core/QyDefTransformNode.h"

/// The definition of optimised rain: drops falling straight down in a box
/// under the node, drawn as camera-facing streaks (`QySgRain`).
///
/// Stored form after the transform definition (little-endian, 304 bytes in
/// all): 268 `NumParticles`, 272 `FalloffDistance`, 276 `ScaleX`, 280
/// `ScaleY`, 284 `Speed`, 288 `ColourRGB` (red, green, blue; its alpha is
/// `ColourA`), 300 `ColourA`.
class QyDefRain : public QyDefTransformNode {
 public:
  enum StoredRainOffset : std::uint32_t {
    STORED_NUM_PARTICLES = 268,
    STORED_FALLOFF = 272,
    STORED_SCALE_X = 276,
    STORED_SCALE_Y = 280,
    STORED_SPEED = 284,
    STORED_COLOUR_RGB = 288,
    STORED_COLOUR_A = 300,
    STORED_RAIN_SIZE = 304,
  };

  /// An object with the identity of its class's descriptor.
  QyDefRain();

  /// The attributes below, in this order, and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRain);

  /// A `QySgRain` under `parent`, with the definition's transform.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The transform part, then the fields above. Refused (false) for a block
  /// shorter than 304 bytes or a refused transform part.
  bool LoadStoredFields() override;

  /// The material drops are drawn with: the first child definition when it
  /// is a material definition, else null (the caller's built-in one).
  QyNodeBase* GetDropMaterial() const;

  /// Number of drops (times the instance's `NumPointsMultiplier`).
  std::uint32_t m_uiNumParticles = 100;
  /// Only drops within this distance of the camera are drawn.
  float m_fFalloffDistance = 10.0f;
  /// Half width and half height of a streak.
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  /// Fall speed, units per second.
  float m_fSpeed = 1.0f;
  /// Drop colour (1.0 full); the alpha channel is unused.
  QyfRGBA m_ColourRGB{1.0f, 1.0f, 1.0f, 1.0f};
  /// Drop alpha, 1.0 full.
  float m_fColourA = 1.0f;
};
