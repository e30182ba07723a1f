#pragma once
// A bitmap font of the GUI: glyph rectangles on page images, and kerning.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "gui/GString.h"

namespace Gui {

class CoordSystem;
class DataManager;
class SingleTexture;
struct TextParameters;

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
/// its page images and highlight ("_h") page images (the data manager's).
/// Read from a font metadata file (".met") and its kerning file (".kp").
/// Complete once built; never changes afterwards, so the loading-screen
/// thread may read it.
class GuiFont {
 public:
  /// A font of that name (the part after the last '\').
  explicit GuiFont(const char* name);
  GuiFont(const GuiFont&) = delete;
  GuiFont& operator=(const GuiFont&) = delete;

  /// Reads directory + name + ".met" (and its ".kp") through the GUI's
  /// files; the page images are looked up in `manager`. Null when the file
  /// is missing or its first line is not a format word ("XQFONT1" or
  /// "S_TEX" for one page, "XQFONT2" or "MULT_TEX" for several). Header
  /// numbers that do not scan are 0; a bad header logs "Font Metadata is
  /// invalid" and reading goes on. At most `kMaxPages` pages are read.
  static std::unique_ptr<GuiFont> Load(DataManager& manager, const char* name, const char* directory);
  static constexpr std::int32_t kMaxPages = 1024;

  const char* GetName() const { return m_name.c_str(); }
  const GString<char>& GetKeyName() const { return m_name; }
  /// Directory and name of the font files, without extension.
  const char* GetPath() const { return m_path.c_str(); }

  /// Adds a glyph in code order; a glyph of a code already there is dropped
  /// (the first one wins). The line height grows to the glyph's height
  /// less twice the margin, truncated.
  void AddGlyph(const GuiFontChar& glyph);
  /// The glyph of `code`, or null.
  const GuiFontChar* FindGlyph(std::uint32_t code) const;
  std::uint32_t GetGlyphCount() const { return static_cast<std::uint32_t>(m_glyphs.size()); }

  /// Adds a kerning pair in (first, second) order.
  void AddKerningPair(const GuiKerningPair& pair);
  std::uint32_t GetKerningCount() const { return static_cast<std::uint32_t>(m_kerning.size()); }
  /// The kerning between characters `index` and `index + 1` of `text`: 0
  /// past the end, or when either is below 32 (the text's end counts as 0).
  float GetKerning(std::size_t index, std::u16string_view text) const;
  /// The width of `text` at the parameters' size: per character with a
  /// glyph its width less both margins, scaled by size / line height; from
  /// the second character on, the spacing and the kerning remembered from
  /// the glyph before (unscaled). 0 for a font without line height.
  float MeasureText(const TextParameters& parameters, std::u16string_view text) const;

  /// The page images in page order.
  void AddPage(SingleTexture* page) { m_pages.push_back(page); }
  std::uint32_t GetPageCount() const { return static_cast<std::uint32_t>(m_pages.size()); }
  /// Page `index`, or null (a negative index or one past the pages).
  SingleTexture* GetPage(std::int64_t index) const {
    return index >= 0 && static_cast<std::uint64_t>(index) < m_pages.size() ? m_pages[index] : nullptr;
  }
  void AddHighlightPage(SingleTexture* page) { m_highlightPages.push_back(page); }
  std::uint32_t GetHighlightPageCount() const { return static_cast<std::uint32_t>(m_highlightPages.size()); }
  SingleTexture* GetHighlightPage(std::int64_t index) const {
    return index >= 0 && static_cast<std::uint64_t>(index) < m_highlightPages.size() ? m_highlightPages[index]
                                                                                     : nullptr;
  }

  /// The largest glyph height without margin: the font's native size. A
  /// font whose line height is not above 0 lays out and draws nothing.
  std::int32_t GetLineHeight() const { return m_lineHeight; }
  /// Glyph margins in pixels of the page image.
  float GetMarginX() const { return m_marginX; }
  float GetMarginY() const { return m_marginY; }
  void SetMargin(float x, float y) {
    m_marginX = x;
    m_marginY = y;
  }
  /// The GUI's coordinate system (null: none).
  CoordSystem* GetCoordSystem() const { return m_pCoordinates; }
  void SetCoordSystem(CoordSystem* coordinates) { m_pCoordinates = coordinates; }

 private:
  void LoadKerning(float scale);

  GString<char> m_name;
  GString<char> m_path;
  std::vector<GuiFontChar> m_glyphs;
  std::vector<GuiKerningPair> m_kerning;
  std::vector<SingleTexture*> m_pages;
  std::vector<SingleTexture*> m_highlightPages;
  std::int32_t m_lineHeight = 0;
  float m_marginX = 0.0f;
  float m_marginY = 0.0f;
  CoordSystem* m_pCoordinates = nullptr;
};

}  // namespace Gui
