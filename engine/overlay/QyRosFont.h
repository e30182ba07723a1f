#pragma once
// The overlay's bitmap font: a 256 x 256 glyph image with its glyph tables.

#include <array>
#include <cstdint>

#include "engine/core/QyNodePtr.h"

/// Glyph codes of the overlay font beyond the printable ASCII range: the
/// pieces of window frames and bar scales.
enum : std::uint8_t {
  QY_ROS_GLYPH_CORNER_TOP_LEFT = 0x80,
  QY_ROS_GLYPH_EDGE_TOP = 0x81,
  QY_ROS_GLYPH_CLOSE_LEFT = 0x83,
  QY_ROS_GLYPH_CLOSE_BOX = 0x86,
  QY_ROS_GLYPH_EDGE_LEFT = 0x88,
  QY_ROS_GLYPH_EDGE_RIGHT = 0x89,
  QY_ROS_GLYPH_CORNER_BOTTOM_LEFT = 0x8A,
  QY_ROS_GLYPH_EDGE_BOTTOM = 0x8C,
  QY_ROS_GLYPH_CORNER_BOTTOM_RIGHT = 0x8D,
  QY_ROS_GLYPH_SCALE_LINE = 0xA0,
  QY_ROS_GLYPH_SCALE_TICK = 0xA1,
  QY_ROS_GLYPH_SCALE_MARK = 0xA2,
};

/// The overlay's font, drawn in code: 16 x 16 cells of 16 x 16 texels; the
/// cell of code c (32 to 255) is column (c - 32) mod 16, row (c - 32) div 16,
/// and codes below 32 have none. The printable ASCII codes hold a 5 x 8
/// design drawn at twice its size, one texel in from the cell's left edge;
/// the frame and scale glyphs fill their cells. Every other code is empty.
///
/// The image is kept as the program stores it: 32-bit texels whose first and
/// third bytes are swapped against the texture's (`CreateTexture` swaps
/// them back). White ink, alpha 255; empty texels are 0.
///
/// Built once, on first use; read-only afterwards, so any thread may read it.
class QyRosFont {
 public:
  /// Texels along each side of the image.
  static constexpr std::uint32_t IMAGE_SIZE = 256;
  /// Texels along each side of a cell.
  static constexpr std::uint32_t CELL_SIZE = 16;
  /// A cell's size in texture space.
  static constexpr float CELL_UV = 0.0625f;
  /// The texture's name.
  static constexpr const char* TEXTURE_NAME = "QyT_Texture_QyROS_Font";

  /// The font.
  static const QyRosFont& Get();

  /// The stored image, 256 x 256 texels, row by row.
  const std::uint32_t* GetImage() const { return m_aImage.data(); }
  /// The number of empty texel columns right of the glyph of `code` in its
  /// cell, computed from the image; 0 for a glyph without ink (the blank).
  /// A glyph advances by the cell width less this, so the empty column at
  /// each cell's left edge is the gap between neighbours.
  std::uint32_t GetSpacing(std::uint8_t code) const { return m_aSpacing[code]; }
  /// Texture coordinates of the top-left corner of the cell of `code`; 0
  /// for codes below 32.
  float GetU(std::uint8_t code) const { return m_aU[code]; }
  float GetV(std::uint8_t code) const { return m_aV[code]; }

  /// Makes the font texture through the texture manager: one level, the
  /// stored image with the first and third byte of every texel swapped, named
  /// `TEXTURE_NAME`. Null without a texture manager.
  QyNodePtr CreateTexture() const;

 private:
  QyRosFont();
  void DrawGlyphs();
  void ComputeTables();

  std::array<std::uint32_t, IMAGE_SIZE * IMAGE_SIZE> m_aImage{};
  std::array<std::uint32_t, 256> m_aSpacing{};
  std::array<float, 256> m_aU{};
  std::array<float, 256> m_aV{};
};
