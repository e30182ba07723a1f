#pragma once
// Fonts built in code for text layout tests.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/GuiFont.h"

namespace Gui {
class SingleTexture;
}  // namespace Gui

/// A one-page font with a glyph for each character of `codes`, in the order
/// given: glyph i is `width` x `height` pixels (margin included) and its
/// texture rectangle is column i of ten on the page, the row of `height`
/// sixty-fourths from the top. `margin` is the glyph margin in pixels, both
/// ways. The page is not owned.
std::unique_ptr<Gui::GuiFont> BuildGuiFont(std::u16string_view codes, Gui::SingleTexture* page,
                                           std::int32_t width = 10, std::int32_t height = 20,
                                           float margin = 0.0f);

/// The lines of a font metadata file (".met"), each written with CR LF.
struct GuiFontMetLines {
  std::string format = "XQFONT1";
  /// Line 2 (one page: the page image; several: the base name) and, for
  /// several pages, line 3 (the page count).
  std::vector<std::string> pages;
  std::string ignored = "font";
  /// A D P Q.
  std::string header = "0 0 0 0";
  /// Margin u and margin v.
  std::string margins = "0 0";
  std::vector<std::string> glyphs;
};
std::string WriteGuiFontMet(const GuiFontMetLines& lines);

/// The metadata lines of a one-page font over the page image `page` of
/// `pageWidth` x `pageHeight` pixels with a glyph per character of `codes`:
/// glyph i is `width` x `height` pixels at column i of the page's top row.
GuiFontMetLines GuiFontMetFor(std::u16string_view codes, const std::string& page, std::int32_t width = 10,
                              std::int32_t height = 20, std::int32_t pageWidth = 256,
                              std::int32_t pageHeight = 256);

/// A kerning file (".kp"): two ignored lines, the pair count, then a line
/// "first second amount" per pair.
std::string WriteGuiFontKp(const std::vector<std::array<std::int32_t, 3>>& pairs);
