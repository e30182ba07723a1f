#pragma once
// The overlay's text drawing: bitmap-font text queued as textured quads.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"

/// Alignments of `QyRosTextRenderer::DrawText2D` and `DrawText3D`: where
/// the given point lies on the text's box (any other value is taken as 0).
enum : std::int32_t {
  QY_ROS_ALIGN_TOP_LEFT = 0,
  QY_ROS_ALIGN_BOTTOM_LEFT = 1,
  QY_ROS_ALIGN_MIDDLE_LEFT = 2,
  QY_ROS_ALIGN_TOP_CENTRE = 3,
  QY_ROS_ALIGN_CENTRE = 4,
  QY_ROS_ALIGN_BOTTOM_CENTRE = 5,
  QY_ROS_ALIGN_TOP_RIGHT = 6,
  QY_ROS_ALIGN_MIDDLE_RIGHT = 7,
  QY_ROS_ALIGN_BOTTOM_RIGHT = 8,
};

/// Size of the overlay font's glyphs on the virtual screen.
struct QyRosTextMetrics {
  /// Horizontal and vertical scale of a font texel.
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  /// Cell width and height (16 texels scaled).
  float cellWidth = 16.0f;
  float cellHeight = 16.0f;
};

/// Draws the overlay's texts (`QyROSManager::DrawText2D` and `DrawText3D`
/// hand their calls here): each call measures the text, aligns it, requests
/// room for its glyphs from the primitive manager (textured triangle strips
/// in the overlay material, layer 10, at most 1000 glyphs a request) and
/// writes one quad per glyph straight into the reserved room, with no
/// allocation of its own.
///
/// Main thread only.
class QyRosTextRenderer {
 public:
  /// Render layer of the overlay's text.
  static constexpr std::uint32_t LAYER = 10;
  /// Texture-space inset of each glyph's quad, which keeps neighbouring
  /// cells out.
  static constexpr float UV_INSET = 0.001f;

  /// The glyph metrics for the window manager's current state:
  /// sx = (W / Tw) x (W / Ww), sy = (H / Th) x (H / Wh), with W x H the
  /// virtual screen, Tw x Th the back buffer in pixels and Ww x Wh the
  /// current window's size in virtual units (the whole screen without a
  /// current window); cell size 16 sx by 16 sy. A size of 0 counts as the
  /// virtual screen's, so the scale stays finite. Scale 1 without a window
  /// manager.
  static QyRosTextMetrics ComputeMetrics();

  /// The materials screen text and world text are queued with (not
  /// counted: the overlay manager holds them). Without one, texts of that
  /// kind are measured but not queued.
  void SetMaterials(QyNodeBase* material2D, QyNodeBase* material3D) {
    m_pMaterial2D = material2D;
    m_pMaterial3D = material3D;
  }

  /// Recomputes the metrics (`ComputeMetrics`); done before every call.
  void UpdateTextScale() { m_Metrics = ComputeMetrics(); }
  const QyRosTextMetrics& GetMetrics() const { return m_Metrics; }

  /// Draws `text` at (x, y) of the virtual screen at depth z of `position`,
  /// in `colour` (ARGB), aligned by `alignment`, taking at most `limit`
  /// characters other than '\n' (-1 for all). Codes up to 32 advance half a
  /// cell and draw nothing; '\n' starts a new line 0.99 cells down. Stops
  /// at the limit, and as soon as a line grows wider than the screen or the
  /// start lies beyond the screen's right or bottom edge. Returns the x
  /// behind the last glyph, 0 when nothing was drawn.
  float DrawText2D(std::uint32_t colour, const QyVector3& position, std::int32_t alignment, const char* text,
                   std::int32_t limit);
  /// Draws `text` at a world point projected through the camera manager's
  /// active camera (or its debug camera) and the debug-drawing world matrix;
  /// nothing unless the point lies beyond the camera's near plane. Lines are
  /// a cell apart; the depth is the point's distance / 1000.
  void DrawText3D(std::uint32_t colour, const QyVector3& point, std::int32_t alignment, const char* text);

 private:
  QyRosTextMetrics m_Metrics;
  QyNodeBase* m_pMaterial2D = nullptr;
  QyNodeBase* m_pMaterial3D = nullptr;
};
