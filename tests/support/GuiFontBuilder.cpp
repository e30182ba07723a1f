/*
 * Makes small fonts for tests in two ways: as a finished font object, or as the text of the
 * metrics and kerning files that a loader reads. Glyph cells are computed from a character's
 * position in the code list, so a test can predict its coordinates.
 */
#include "tests/support/GuiFontBuilder.h"

#include <cmath>

std::unique_ptr<Gui::GuiFont> BuildGuiFont(std::u16string_view codes, Gui::SingleTexture* page,
                                           std::int32_t width, std::int32_t height, float margin) {
  auto font = std::make_unique<Gui::GuiFont>("test_font");
  font->SetMargin(margin, margin);
  font->AddPage(page);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    Gui::GuiFontChar glyph;
    glyph.code = codes[i];
    // Ten columns of a tenth each: glyph 12 spans 0.2 to 0.3, the same cell as glyph 2. The bottom
    // assumes a page 64 texels high, so height 20 gives 0.3125.
    glyph.leftU = static_cast<float>(i % 10) / 10.0f;
    glyph.rightU = glyph.leftU + 0.1f;
    glyph.topV = 0.0f;
    glyph.bottomV = static_cast<float>(height) / 64.0f;
    // The fraction is dropped before negating, so a margin of 2.7 gives an offset of -2.
    glyph.xOffset = -static_cast<std::int32_t>(std::trunc(margin));
    glyph.yOffset = -static_cast<std::int32_t>(std::trunc(margin));
    glyph.width = width;
    glyph.height = height;
    glyph.page = 0;
    font->AddGlyph(glyph);
  }
  return font;
}

std::string WriteGuiFontMet(const GuiFontMetLines& lines) {
  std::string text = lines.format + "\r\n";
  for (const std::string& line : lines.pages) text += line + "\r\n";
  text += lines.ignored + "\r\n" + lines.header + "\r\n" + lines.margins + "\r\n";
  for (const std::string& line : lines.glyphs) text += line + "\r\n";
  return text;
}

GuiFontMetLines GuiFontMetFor(std::u16string_view codes, const std::string& page, std::int32_t width,
                              std::int32_t height, std::int32_t pageWidth, std::int32_t pageHeight) {
  // Lines not set here keep the defaults of the struct.
  GuiFontMetLines lines;
  lines.pages = {page};
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Glyphs stand in one row from the left edge, so the count times `width` must fit `pageWidth`.
    // With 8 x 20 cells on a 512 x 64 page, index 3 starts at 24 and spans 0.046875 to 0.062500,
    // followed by the same box in texels: 24 0 32 20.
    const auto left = static_cast<std::int32_t>(i) * width;
    std::string line = std::to_string(codes[i]);
    for (const float value : {static_cast<float>(left) / static_cast<float>(pageWidth), 0.0f,
                              static_cast<float>(left + width) / static_cast<float>(pageWidth),
                              static_cast<float>(height) / static_cast<float>(pageHeight)}) {
      line += " " + std::to_string(value);
    }
    for (const std::int32_t value : {left, 0, left + width, height}) line += " " + std::to_string(value);
    lines.glyphs.push_back(line);
  }
  return lines;
}

// The count line comes from the list, so an empty list still gives a complete text with a count of
// 0.
std::string WriteGuiFontKp(const std::vector<std::array<std::int32_t, 3>>& pairs) {
  std::string text = "kerning\r\npairs\r\n" + std::to_string(pairs.size()) + "\r\n";
  for (const auto& pair : pairs) {
    text += std::to_string(pair[0]) + " " + std::to_string(pair[1]) + " " + std::to_string(pair[2]) + "\r\n";
  }
  return text;
}
