#include "gui/GlyphList.h"

#include <gtest/gtest.h>

#include <memory>

#include "gui/GuiFont.h"
#include "gui/SingleTexture.h"
#include "tests/support/GuiFontBuilder.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

class GlyphListTest : public ::testing::Test {
 protected:
  XQTextureQy texture{nullptr};
  Gui::SingleTexture page{"page", &texture};
};

TEST_F(GlyphListTest, PlacesGlyphsBySizeSpacingAndKerning) {
  // Glyphs 10 x 20 with a 2-pixel margin: line height 16, drawn at size 32,
  // so everything doubles.
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"ABC", &page, 10, 20, 2.0f);
  ASSERT_EQ(font->GetLineHeight(), 16);
  font->AddKerningPair({'A', 'B', 3.0f});
  Gui::TextParameters parameters;
  parameters.size = 32.0f;
  parameters.spacing = 1;
  Gui::GlyphList list;
  list.Build(parameters, *font, false, u"AxBC");  // x has no glyph
  ASSERT_EQ(list.GetGlyphCount(), 3u);
  EXPECT_FLOAT_EQ(list.GetScaledMarginX(), 4.0f);
  EXPECT_FLOAT_EQ(list.GetScaledMarginY(), 4.0f);
  const Gui::GuiCharacter& a = list.GetGlyph(0);
  EXPECT_EQ(a.texture, &texture);
  EXPECT_FLOAT_EQ(a.width, 20.0f);
  EXPECT_FLOAT_EQ(a.height, 40.0f);
  EXPECT_FLOAT_EQ(a.offsetX, 0.0f);
  // Kerning is looked up between neighbours of the text: A is followed by
  // x, so the A-B pair does not apply.
  EXPECT_FLOAT_EQ(a.kerning, 0.0f);
  // Each advance: 20 - 2 x 4, plus the spacing after the first.
  EXPECT_FLOAT_EQ(list.GetGlyph(1).offsetX, 13.0f);
  EXPECT_FLOAT_EQ(list.GetGlyph(2).offsetX, 26.0f);
  EXPECT_FLOAT_EQ(list.GetWidth(), 38.0f);
  EXPECT_FLOAT_EQ(list.GetHeight(), 32.0f);
  EXPECT_FLOAT_EQ(list.GetGlyph(1).leftU, 0.1f);

  list.Build(parameters, *font, false, u"AB");
  EXPECT_FLOAT_EQ(list.GetGlyph(0).kerning, 3.0f);
  EXPECT_FLOAT_EQ(list.GetGlyph(1).offsetX, 16.0f);
  EXPECT_FLOAT_EQ(list.GetWidth(), 28.0f);
  parameters.kerning = false;
  list.Build(parameters, *font, false, u"AB");
  EXPECT_FLOAT_EQ(list.GetWidth(), 25.0f);
}

TEST_F(GlyphListTest, SkipsWhatCannotBeDrawnAndBuildsAgainFromScratch) {
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"AB", &page);
  Gui::GuiFontChar onMissingPage;
  onMissingPage.code = 'C';
  onMissingPage.width = 10;
  onMissingPage.height = 20;
  onMissingPage.page = 1;
  font->AddGlyph(onMissingPage);
  Gui::GlyphList list;
  list.Build(Gui::TextParameters(), *font, false, u"ABCA");
  EXPECT_EQ(list.GetGlyphCount(), 3u);
  list.Build(Gui::TextParameters(), *font, false, u"");
  EXPECT_EQ(list.GetGlyphCount(), 0u);
  EXPECT_EQ(list.GetWidth(), 0.0f);
  EXPECT_EQ(list.GetHeight(), 0.0f);
  // A font without glyphs has no line height: nothing is laid out.
  Gui::GuiFont empty("empty");
  list.Build(Gui::TextParameters(), empty, false, u"AB");
  EXPECT_EQ(list.GetGlyphCount(), 0u);
}

}  // namespace
