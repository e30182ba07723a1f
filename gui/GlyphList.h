#pragma once
// The glyph quads of one run of text.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "gui/GuiColour.h"
#include "gui/RenderBuffer.h"

class XQTexture;

namespace Gui {

class CoordSystem;
class GuiFont;

/// How a text is laid out: kerning on or off, extra pixels between glyphs
/// and the text size (layout units).
struct TextParameters {
  bool kerning = true;
  std::uint32_t spacing = 0;
  float size = 30.0f;
};

/// One glyph quad of a run: its scaled size, its kerning to the next glyph,
/// the glyph's unclipped texture rectangle, and its distance from the run's
/// start (the advances of the glyphs before it).
class GuiCharacter : public RenderBuffer {
 public:
  float leftU = 0.0f;
  float topV = 0.0f;
  float rightU = 0.0f;
  float bottomV = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float kerning = 0.0f;
  float offsetX = 0.0f;
};

/// A clip box in layout units: glyphs are cut at its top and bottom.
struct ClipBox {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

/// The glyph quads of one run of text on one line. The run's top-left is
/// (x, y); a glyph's quad starts at (x - margin x + offset, y - margin y),
/// both margins scaled by the size. The font and its pages must outlive
/// the list's use of the quads; the quads are kept between builds. Main
/// thread; the loading-screen thread builds and reads its own lists.
class GlyphList {
 public:
  GlyphList() = default;
  GlyphList(const GlyphList&) = delete;
  GlyphList& operator=(const GlyphList&) = delete;

  /// Lays `text` out with `font` at `parameters`' size s (scale s / line
  /// height): one quad per character that has a glyph on an existing page
  /// (the highlight page of that index with `highlight`, when there is
  /// one); other characters are skipped. The width adds, per glyph, the
  /// scaled glyph width less both scaled margins, and for every glyph after
  /// the first the spacing and the kerning to it; the height is the largest
  /// scaled glyph height less both margins. A font without line height lays
  /// nothing out.
  void Build(const TextParameters& parameters, const GuiFont& font, bool highlight, std::u16string_view text);
  /// Takes the other list's glyphs, size and place (a shadow copies its
  /// text).
  void CopyFrom(const GlyphList& other);
  /// Positions and colours what changed, then draws every visible quad,
  /// cut at the clip box's top and bottom when there is one.
  void Draw(const ClipBox* clip = nullptr);
  /// Whether the laid-out box (at scale 1, in layout units) holds the point.
  bool Contains(float x, float y) const;

  std::uint32_t GetGlyphCount() const { return m_glyphCount; }
  const GuiCharacter& GetGlyph(std::uint32_t index) const { return *m_glyphs[index]; }
  /// The laid-out size at scale 1, in layout units.
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }
  /// The font's glyph margins scaled by the size.
  float GetScaledMarginX() const { return m_scaledMarginX; }
  float GetScaledMarginY() const { return m_scaledMarginY; }

  void SetPosition(float x, float y);
  float GetX() const { return m_x; }
  float GetY() const { return m_y; }
  void SetScale(float scale);
  void SetColour(const GuiColour& colour);
  const GuiColour& GetColour() const { return m_colour; }
  /// A colour set by markup keeps the run's colour against later changes.
  void LockColour(const GuiColour& colour) {
    SetColour(colour);
    m_bColourLocked = true;
  }
  void UnlockColour() { m_bColourLocked = false; }
  bool IsColourLocked() const { return m_bColourLocked; }
  void SetAlpha(float alpha);
  /// Multipliers of the alpha at the top and bottom vertices (fading).
  void SetEdgeAlphas(float top, float bottom);

 private:
  void UpdatePositions(const ClipBox* clip, bool renderTarget);
  void UpdateColours();

  std::vector<std::unique_ptr<GuiCharacter>> m_glyphs;
  bool m_bGeometryDirty = true;
  bool m_bColourDirty = true;
  bool m_bColourLocked = false;
  bool m_bRenderTarget = false;
  GuiColour m_colour;
  float m_bottomAlpha = 1.0f;
  float m_topAlpha = 1.0f;
  std::uint32_t m_glyphCount = 0;
  std::uint32_t m_spacing = 0;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_scale = 1.0f;
  float m_alpha = 1.0f;
  float m_width = 0.0f;
  float m_height = 0.0f;
  float m_marginX = 0.0f;
  float m_marginY = 0.0f;
  float m_scaledMarginX = 0.0f;
  float m_scaledMarginY = 0.0f;
  CoordSystem* m_pCoordinates = nullptr;
};

}  // namespace Gui
