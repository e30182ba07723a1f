#pragma once
// A bitmap font of the GUI: glyph rectangles on page images, and kerning.

#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/GString.h"

namespace Gui {

class SingleTexture;

/// One glyph: its padded rectangle on its page, in texture coordinates and
/// in pixels.
struct GuiFontChar {
  float leftU = 0.0f;
  float topV = 0.0f;
  float rightU = 0.0f;
  float bottomV = 0.0f;
  /// Glyph origin in pixels, margin included.
  std::int32_t xOffset = 0;
  std::int32_t yOffset = 0;
  /// Padded glyph size in pixels.
  std::int32_t width = 0;
  std::int32_t height = 0;
  /// Character code (a UTF-16 unit).
  std::uint32_t code = 0;
  /// Index into the font's pages.
  std::int32_t page = 0;
};

/// The kerning between two characters, in pixels.
struct GuiKerningPair {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  float amount = 0.0f;
};

/// A bitmap font: glyphs sorted by code, kerning pairs sorted by pair, and
/// its page images (not owned). Complete once built; never changes
/// afterwards, so the loading-screen thread may read it.
class GuiFont {
 public:
  explicit GuiFont(const char* name) : m_name(name ? name : "") {}
  GuiFont(const GuiFont&) = delete;
  GuiFont& operator=(const GuiFont&) = delete;

  const char* GetName() const { return m_name.c_str(); }

  /// Adds a glyph in code order; a glyph of a code already there is dropped
  /// (the first one wins). The line height grows to the glyph's height
  /// without its margin.
  void AddGlyph(const GuiFontChar& glyph);
  /// The glyph of `code`, or null.
  const GuiFontChar* FindGlyph(std::uint32_t code) const;
  std::uint32_t GetGlyphCount() const { return static_cast<std::uint32_t>(m_glyphs.size()); }

  /// Adds a kerning pair in (first, second) order.
  void AddKerningPair(const GuiKerningPair& pair);
  /// The kerning between characters `index` and `index + 1` of `text`: 0
  /// past the end, or when either is below 32 (the text's end counts as 0).
  float GetKerning(std::size_t index, std::u16string_view text) const;

  /// The page images in page order (not owned).
  void AddPage(SingleTexture* page) { m_pages.push_back(page); }
  std::uint32_t GetPageCount() const { return static_cast<std::uint32_t>(m_pages.size()); }
  SingleTexture* GetPage(std::uint32_t index) const {
    return index < m_pages.size() ? m_pages[index] : nullptr;
  }

  /// The largest glyph height without margin: the font's native size.
  std::int32_t GetLineHeight() const { return m_lineHeight; }
  /// Glyph margins in pixels of the page image.
  float GetMarginX() const { return m_marginX; }
  float GetMarginY() const { return m_marginY; }
  void SetMargin(float x, float y) {
    m_marginX = x;
    m_marginY = y;
  }

 private:
  GString<char> m_name;
  std::vector<GuiFontChar> m_glyphs;
  std::vector<GuiKerningPair> m_kerning;
  std::vector<SingleTexture*> m_pages;
  std::int32_t m_lineHeight = 0;
  float m_marginX = 0.0f;
  float m_marginY = 0.0f;
};

}  // namespace Gui
