#pragma once
// The glyph quads of one run of text.

#include <cstdint>
#include <string_view>
#include <vector>

class XQTexture;

namespace Gui {

class GuiFont;

/// How a text is laid out: kerning on or off, extra pixels between glyphs
/// and the text size (layout units).
struct TextParameters {
  bool kerning = true;
  std::uint32_t spacing = 0;
  float size = 30.0f;
};

/// One glyph quad of a run: its page's framework texture (not owned), its
/// texture rectangle, its scaled size, its kerning to the next glyph and its
/// distance from the run's start.
struct GuiCharacter {
  XQTexture* texture = nullptr;
  float leftU = 0.0f;
  float topV = 0.0f;
  float rightU = 0.0f;
  float bottomV = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float kerning = 0.0f;
  /// Distance of the quad's left edge from the run's start: the advances
  /// of the glyphs before it.
  float offsetX = 0.0f;
};

/// The glyph quads of one run of text on one line. A quad of glyph k sits at
/// (x - margin x + offset, y - margin y), both margins scaled. The font
/// and its pages must outlive the list's use of the quads.
class GlyphList {
 public:
  /// Lays `text` out with `font` at `parameters`' size s (scale s / line
  /// height): one quad per character that has a glyph on an existing page;
  /// other characters are skipped. The width adds, per glyph, the scaled
  /// glyph width less both scaled margins, and for every glyph after the
  /// first the spacing and the kerning to it; the height is the largest
  /// scaled glyph height less both margins. `highlight` is kept for the
  /// highlight pages (none yet). A font without line height lays nothing
  /// out.
  void Build(const TextParameters& parameters, const GuiFont& font, bool highlight, std::u16string_view text);

  std::uint32_t GetGlyphCount() const { return static_cast<std::uint32_t>(m_glyphs.size()); }
  const GuiCharacter& GetGlyph(std::uint32_t index) const { return m_glyphs[index]; }
  /// The laid-out size at scale 1, in layout units.
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }
  /// The font's glyph margins scaled by the size.
  float GetScaledMarginX() const { return m_scaledMarginX; }
  float GetScaledMarginY() const { return m_scaledMarginY; }

 private:
  std::vector<GuiCharacter> m_glyphs;
  float m_width = 0.0f;
  float m_height = 0.0f;
  float m_scaledMarginX = 0.0f;
  float m_scaledMarginY = 0.0f;
};

}  // namespace Gui
