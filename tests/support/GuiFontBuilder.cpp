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
    glyph.leftU = static_cast<float>(i % 10) / 10.0f;
    glyph.rightU = glyph.leftU + 0.1f;
    glyph.topV = 0.0f;
    glyph.bottomV = static_cast<float>(height) / 64.0f;
    glyph.xOffset = -static_cast<std::int32_t>(std::trunc(margin));
    glyph.yOffset = -static_cast<std::int32_t>(std::trunc(margin));
    glyph.width = width;
    glyph.height = height;
    glyph.page = 0;
    font->AddGlyph(glyph);
  }
  return font;
}
