/*
 * Checks the layout and the drawn quads of a text run against numbers worked out by hand. The
 * layout tests call Build and read the glyphs and extents back, so they get by with a texture made
 * from a null pointer. The drawing tests place a built list, draw it into a recording world and
 * compare the recorded corners, colours and texture coordinates. Their reference and screen sizes
 * are equal, so layout units and pixels coincide in the expected values.
 */
#include "gui/GlyphList.h"

#include <gtest/gtest.h>

#include <memory>

#include "gui/CoordSystem.h"
#include "gui/GuiFont.h"
#include "gui/Layer.h"
#include "gui/SingleTexture.h"
#include "tests/support/GuiDrawWorld.h"
#include "tests/support/GuiFontBuilder.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

class GlyphListTest : public ::testing::Test {
 protected:
  XQTextureQy texture{nullptr};
  // Holds the address of `texture`, so it has to be declared after it.
  Gui::SingleTexture page{"page", &texture};
};

TEST_F(GlyphListTest, PlacesGlyphsBySizeSpacingAndKerning) {
  // Glyphs 10 x 20 with a 2-pixel margin: line height 16, drawn at size 32,
  // so everything doubles.
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"ABC", &page, 10, 20, 2.0f);
  // 20 less both 2-pixel margins gives 16, and size 32 / 16 gives the scale of 2.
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
  EXPECT_EQ(a.GetTexture(), &texture);
  EXPECT_FLOAT_EQ(a.width, 20.0f);
  EXPECT_FLOAT_EQ(a.height, 40.0f);
  EXPECT_FLOAT_EQ(a.offsetX, 0.0f);
  // Kerning is looked up between neighbours of the text: A is followed by
  // x, so the A-B pair does not apply.
  EXPECT_FLOAT_EQ(a.kerning, 0.0f);
  // Each advance: 20 - 2 x 4, plus the spacing after the first.
  EXPECT_FLOAT_EQ(list.GetGlyph(1).offsetX, 13.0f);
  EXPECT_FLOAT_EQ(list.GetGlyph(2).offsetX, 26.0f);
  // The last glyph starts at 26 and advances 12, with no spacing after it: 38. The height is 40 -
  // 2 x 4 = 32.
  EXPECT_FLOAT_EQ(list.GetWidth(), 38.0f);
  EXPECT_FLOAT_EQ(list.GetHeight(), 32.0f);
  EXPECT_FLOAT_EQ(list.GetGlyph(1).leftU, 0.1f);

  list.Build(parameters, *font, false, u"AB");
  // Kerning and spacing are added unscaled, although the glyphs are doubled: B starts at 12 + 1 +
  // 3 = 16 and the width is 16 + 12 = 28.
  EXPECT_FLOAT_EQ(list.GetGlyph(0).kerning, 3.0f);
  EXPECT_FLOAT_EQ(list.GetGlyph(1).offsetX, 16.0f);
  EXPECT_FLOAT_EQ(list.GetWidth(), 28.0f);
  parameters.kerning = false;
  list.Build(parameters, *font, false, u"AB");
  // Without the pair's 3 pixels: 12 + 1 + 12 = 25.
  EXPECT_FLOAT_EQ(list.GetWidth(), 25.0f);
}

TEST_F(GlyphListTest, SkipsWhatCannotBeDrawnAndBuildsAgainFromScratch) {
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"AB", &page);
  Gui::GuiFontChar onMissingPage;
  onMissingPage.code = 'C';
  onMissingPage.width = 10;
  onMissingPage.height = 20;
  // The font is built with one page, index 0, so C has a glyph but no page to draw it from. Of
  // "ABCA" the two As and the B remain.
  onMissingPage.page = 1;
  font->AddGlyph(onMissingPage);
  Gui::GlyphList list;
  list.Build(Gui::TextParameters(), *font, false, u"ABCA");
  EXPECT_EQ(list.GetGlyphCount(), 3u);
  // The same list is used again on purpose: count and extents must not carry over from the longer
  // text.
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

namespace {

TEST_F(GlyphListTest, PagesOutsideTheFontAreSkippedAndHighlightPagesUsed) {
  XQTextureQy lit{nullptr};
  Gui::SingleTexture litPage{"page_h", &lit};
  std::unique_ptr<Gui::GuiFont> font = BuildGuiFont(u"AB", &page);
  font->AddHighlightPage(&litPage);
  // Below zero, the smallest 32-bit value, one past the single page, and the largest value. The
  // smallest is written as a subtraction because 2147483648 does not fit an int before the minus
  // is applied.
  for (const std::int32_t index : {-1, -2147483647 - 1, 1, 2147483647}) {
    Gui::GuiFontChar glyph;
    glyph.code = 'C';
    glyph.width = 10;
    glyph.height = 20;
    glyph.page = index;
    Gui::GuiFont odd("odd");
    odd.AddPage(&page);
    odd.AddGlyph(glyph);
    Gui::GlyphList list;
    list.Build(Gui::TextParameters(), odd, false, u"CC");
    EXPECT_EQ(list.GetGlyphCount(), 0u) << index;
  }
  Gui::GlyphList list;
  list.Build(Gui::TextParameters(), *font, true, u"AB");
  ASSERT_EQ(list.GetGlyphCount(), 2u);
  EXPECT_EQ(list.GetGlyph(0).GetTexture(), &lit);
  // A rebuild without highlight must replace the texture in quads that were last built with the
  // highlight page.
  list.Build(Gui::TextParameters(), *font, false, u"AB");
  EXPECT_EQ(list.GetGlyph(0).GetTexture(), &texture);
}

class GlyphListDrawTest : public ::testing::Test {
 protected:
  GlyphListDrawTest() {
    coordinates.SetReferenceSize(1024, 768);
    coordinates.SetScreenSize(1024, 768);
    // Without margins the line height is the full 20, so size 20 draws at scale 1 and each glyph
    // advances 10.
    font = BuildGuiFont(u"AB", &page, 10, 20, 0.0f);
    font->SetCoordSystem(&coordinates);
    Gui::Layer::ResetDrawingState();
  }
  GuiDrawWorld world;
  // Made by `world` and passed on to `page`, so these three members must keep their order.
  XQTexture* texture = world.MakeTexture(100, 64);
  Gui::SingleTexture page{"page", texture};
  Gui::CoordSystem coordinates;
  std::unique_ptr<Gui::GuiFont> font;
};

TEST_F(GlyphListDrawTest, QuadsSitAtThePositionWithTheirColours) {
  Gui::GlyphList list;
  list.Build(Gui::TextParameters{true, 0, 20.0f}, *font, false, u"AB");
  list.SetPosition(100.0f, 50.0f);
  list.SetColour(Gui::GuiColour{255, 128, 0, 255});
  list.SetAlpha(0.5f);
  list.SetEdgeAlphas(1.0f, 0.0f);
  list.Draw();
  const std::vector<GuiDrawWorld::Draw> draws = world.Draws();
  ASSERT_EQ(draws.size(), 2u);
  const GuiDrawWorld::Draw& b = draws[1];
  EXPECT_EQ(b.texture, world.DefinitionOf(texture));
  EXPECT_EQ(b.layer, 9u);
  // Strip order: bottom-left, bottom-right, top-left, top-right.
  EXPECT_FLOAT_EQ(b.positions[0].x, 110.0f);
  EXPECT_FLOAT_EQ(b.positions[0].y, 70.0f);
  EXPECT_FLOAT_EQ(b.positions[3].x, 120.0f);
  EXPECT_FLOAT_EQ(b.positions[3].y, 50.0f);
  // The bytes are alpha, red, green, blue. Colour channels are halved too, 255 to 0x7F and 128 to
  // 0x40, but the alpha factors leave them alone.
  EXPECT_EQ(b.colours[2], 0x3F7F4000u) << "top: alpha 255 x 0.5, truncated, halved";
  EXPECT_EQ(b.colours[0], 0x007F4000u) << "bottom: alpha 0";
  // B covers pixels 10 to 20 of a texture 100 wide, so its right edge is 20 / 100.
  EXPECT_FLOAT_EQ(b.uvs[3].first, 0.2f);

  // Scale 2 about the run's centre (110, 60).
  world.Clear();
  list.SetScale(2.0f);
  list.Draw();
  const std::vector<GuiDrawWorld::Draw> scaled = world.Draws();
  ASSERT_EQ(scaled.size(), 2u);
  // Each corner doubles its distance from the centre: 110 - 2 x 10 = 90, 60 - 2 x 10 = 40, and B's
  // right edge 110 + 2 x 10 = 130.
  EXPECT_FLOAT_EQ(scaled[0].positions[2].x, 90.0f);
  EXPECT_FLOAT_EQ(scaled[0].positions[2].y, 40.0f);
  EXPECT_FLOAT_EQ(scaled[1].positions[3].x, 130.0f);
}

TEST_F(GlyphListDrawTest, AClipBoxCutsGlyphsAndTheirTextureCoordinates) {
  Gui::GlyphList list;
  list.Build(Gui::TextParameters{true, 0, 20.0f}, *font, false, u"A");
  // The glyph is 20 high and uses rows 0 to 20 of a texture 64 high. At y 90 the box cuts its
  // upper 10 rows, so v starts at 10 / 64; at 190 it cuts the lower 10. At 60 it ends above the
  // box, and at 201 it starts below it.
  const Gui::ClipBox box{0.0f, 100.0f, 500.0f, 200.0f};
  const struct {
    float y;
    bool drawn;
    float top, bottom, topV, bottomV;
  } cases[] = {
      {90.0f, true, 100.0f, 110.0f, 10.0f / 64.0f, 20.0f / 64.0f},
      {190.0f, true, 190.0f, 200.0f, 0.0f, 10.0f / 64.0f},
      {150.0f, true, 150.0f, 170.0f, 0.0f, 20.0f / 64.0f},
      {60.0f, false, 0, 0, 0, 0},
      {201.0f, false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    world.Clear();
    list.SetPosition(0.0f, c.y);
    list.Draw(&box);
    const std::vector<GuiDrawWorld::Draw> draws = world.Draws();
    ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u) << c.y;
    // A glyph wholly outside leaves no recorded draw to index.
    if (!c.drawn) continue;
    EXPECT_FLOAT_EQ(draws[0].positions[2].y, c.top) << c.y;
    EXPECT_FLOAT_EQ(draws[0].positions[0].y, c.bottom) << c.y;
    EXPECT_FLOAT_EQ(draws[0].uvs[2].second, c.topV) << c.y;
    EXPECT_FLOAT_EQ(draws[0].uvs[0].second, c.bottomV) << c.y;
  }
}

}  // namespace
