/*
 * Checks how a font is read from its .met and .kp texts and how it then answers glyph, kerning and
 * width queries. The first test builds a font by hand; the GuiFontLoadTest cases go through Load,
 * which writes the texts into the world's files and calls GuiFont::Load on them. Messages collect
 * in world.log, so the tests that loop over cases clear it before each load.
 */
#include "gui/GuiFont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui/GlyphList.h"
#include "tests/support/GuiFontBuilder.h"
#include "tests/support/GuiTextureWorld.h"

namespace {

// The second 'Q' changes neither the glyph nor the line height, which is the first height less
// both margins: 30 - 2 x 2 = 26, where 50 would give 46.
TEST(GuiFontTest, KeepsTheFirstGlyphOfACodeAndFindsKerningBetweenPrintableNeighbours) {
  Gui::GuiFont font("font");
  font.SetMargin(2.0f, 2.0f);
  Gui::GuiFontChar glyph;
  glyph.code = 'Q';
  glyph.width = 7;
  glyph.height = 30;
  font.AddGlyph(glyph);
  glyph.width = 99;
  glyph.height = 50;
  font.AddGlyph(glyph);
  ASSERT_NE(font.FindGlyph('Q'), nullptr);
  EXPECT_EQ(font.FindGlyph('Q')->width, 7);
  EXPECT_EQ(font.GetLineHeight(), 26);
  EXPECT_EQ(font.FindGlyph('R'), nullptr);
  // 'T' goes in ahead of 'A', so the lookup has to work for pairs added out of code order.
  font.AddKerningPair({'T', 'o', -2.0f});
  font.AddKerningPair({'A', 'V', -3.0f});
  EXPECT_EQ(font.GetKerning(0, u"To"), -2.0f);
  EXPECT_EQ(font.GetKerning(0, u"AV"), -3.0f);
  EXPECT_EQ(font.GetKerning(1, u"To"), 0.0f);  // the last character
  EXPECT_EQ(font.GetKerning(5, u"To"), 0.0f);
  EXPECT_EQ(font.GetKerning(0, u"T\n"), 0.0f);
}

}  // namespace

namespace {

// Provides page and its highlight counterpart page_h, both 512 x 256; a test needing other sizes
// or names adds its own packages before it loads.
class GuiFontLoadTest : public ::testing::Test {
 protected:
  GuiFontLoadTest() {
    world.AddPackage("ui\\UIData\\", "page", 512, 256);
    world.AddPackage("ui\\UIData\\", "page_h", 512, 256);
  }
  std::unique_ptr<Gui::GuiFont> Load(const GuiFontMetLines& lines,
                                     const std::string& kp = WriteGuiFontKp({})) {
    world.files.Add("ui\\UIData\\font.met", WriteGuiFontMet(lines));
    // An empty text adds no kerning file, which gives the missing-file case; the default argument
    // is a written file without pairs.
    if (!kp.empty()) world.files.Add("ui\\UIData\\font.kp", kp);
    return Gui::GuiFont::Load(world.data, "font", "ui\\UIData\\");
  }
  GuiTextureWorld world;
};

TEST_F(GuiFontLoadTest, TheFirstLineNamesTheFormat) {
  const struct {
    const char* word;
    bool font;
  } cases[] = {{"XQFONT1", true},  {"S_TEX", true},    {"XQFONT2", true}, {"MULT_TEX", true},
               {"XQFONT3", false}, {"xqfont1", false}, {"", false}};
  for (const auto& c : cases) {
    GuiFontMetLines lines = GuiFontMetFor(u"A", "page");
    lines.format = c.word;
    // These two formats take a base name and a count as their page lines; a count of 0 still gives
    // a font.
    if (std::string(c.word) == "XQFONT2" || std::string(c.word) == "MULT_TEX") lines.pages = {"page", "0"};
    world.log.Clear();
    EXPECT_EQ(Load(lines) != nullptr, c.font) << c.word;
    if (!c.font) {
      EXPECT_TRUE(world.log.Lines().empty()) << c.word;
    }
  }
  EXPECT_EQ(Gui::GuiFont::Load(world.data, "missing", "ui\\UIData\\"), nullptr);
}

TEST_F(GuiFontLoadTest, MarginsAndKerningScaleComeFromTheLastPage) {
  GuiFontMetLines lines;
  lines.pages = {"page"};
  lines.header = "0 0 4 4";
  // Fractions of the page size: 0.01 x 512 and 0.02 x 256 both give 5.12 pixels.
  lines.margins = "0.01 0.02";
  // After the code come left, top, right and bottom as texture fractions, then the same four in
  // pixels. The second line for 65 would raise the line height if it counted.
  lines.glyphs = {"65 0.1 0.2 0.15 0.3 10 20 30 45", "65 0 0 0 0 0 0 99 99", "66 0.5 0.5 0.6 0.6 0 0 8 8",
                  ""};
  std::unique_ptr<Gui::GuiFont> font = Load(lines, WriteGuiFontKp({{65, 66, 10}, {66, 65, -5}}));
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetName(), "font");
  EXPECT_STREQ(font->GetPath(), "ui\\UIData\\font");
  EXPECT_EQ(font->GetPageCount(), 1u);
  EXPECT_EQ(font->GetHighlightPageCount(), 1u);
  EXPECT_FLOAT_EQ(font->GetMarginX(), 5.12f);
  EXPECT_FLOAT_EQ(font->GetMarginY(), 5.12f);
  const Gui::GuiFontChar* a = font->FindGlyph(65);
  ASSERT_NE(a, nullptr);
  // Margin 5 pixels (truncated) each side: x offset 10 - 5, width 20 + 10.
  EXPECT_EQ(a->xOffset, 5);
  EXPECT_EQ(a->width, 30);
  EXPECT_EQ(a->yOffset, 15);
  EXPECT_EQ(a->height, 35);
  // The texture edges move outwards by the margin fractions themselves, not by truncated pixels:
  // 0.1 - 0.01 and 0.3 + 0.02.
  EXPECT_FLOAT_EQ(a->leftU, 0.09f);
  EXPECT_FLOAT_EQ(a->bottomV, 0.32f);
  EXPECT_EQ(font->GetGlyphCount(), 2u) << "the first line of a code wins; an empty line repeats the last";
  EXPECT_EQ(font->GetLineHeight(), 24) << "trunc(35 - 2 x 5.12)";
  // Kerning scale 512 / (4 / 0.01) = 1.28.
  EXPECT_FLOAT_EQ(font->GetKerning(0, u"AB"), 12.8f);
  EXPECT_FLOAT_EQ(font->GetKerning(0, u"BA"), -6.4f);
  EXPECT_TRUE(world.log.Lines().empty());
}

TEST_F(GuiFontLoadTest, AGlyphLineWithMarginTwo) {
  world.AddPackage("ui\\UIData\\", "tiny", 200, 100);
  GuiFontMetLines lines;
  lines.pages = {"tiny"};
  lines.header = "0 0 1 1";
  lines.margins = "0.01 0.02";  // 2 pixels each way on a 200 x 100 page
  lines.glyphs = {"65 0.1 0.2 0.15 0.3 10 20 30 45"};
  std::unique_ptr<Gui::GuiFont> font = Load(lines);
  ASSERT_NE(font, nullptr);
  const Gui::GuiFontChar* a = font->FindGlyph(65);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->code, 65u);
  EXPECT_EQ(a->xOffset, 8);
  EXPECT_EQ(a->width, 24);
}

// Each faulty line costs one message, so a font with both gets two, and the load still returns a
// font.
TEST_F(GuiFontLoadTest, BadHeadersAreLoggedAndReadingGoesOn) {
  const struct {
    const char* what;
    std::string header;
    std::string margins;
    std::vector<std::string> pages;
    int messages;
  } cases[] = {
      {"three numbers", "0 0 4", "0.01 0.01", {"page"}, 1},
      {"A negative", "-1 0 4 4", "0.01 0.01", {"page"}, 1},
      {"one margin", "0 0 4 4", "0.01", {"page"}, 1},
      {"both bad", "x", "y", {"page"}, 2},
      {"P of 0: scale 1", "0 0 0 0", "0.01 0.01", {"page"}, 0},
      {"margin u of 0: scale 1", "0 0 4 4", "0 0", {"page"}, 0},
  };
  for (const auto& c : cases) {
    GuiFontMetLines lines = GuiFontMetFor(u"AB", "page");
    lines.header = c.header;
    lines.margins = c.margins;
    lines.pages = c.pages;
    world.log.Clear();
    std::unique_ptr<Gui::GuiFont> font = Load(lines, WriteGuiFontKp({{65, 66, 10}}));
    ASSERT_NE(font, nullptr) << c.what;
    EXPECT_EQ(world.log.Lines().size(), static_cast<std::size_t>(c.messages)) << c.what;
    for (const std::string& line : world.log.Lines()) EXPECT_EQ(line, "Font Metadata is invalid") << c.what;
    // Without the fallback to 1, a P of 0 would make 512 / (0 / 0.01) infinite, and a margin u of
    // 0 would make 512 / (4 / 0) zero and lose the kerning.
    const float kerning = font->GetKerning(0, u"AB");
    EXPECT_TRUE(std::isfinite(kerning) && kerning > 0.0f) << c.what;
  }
}

TEST_F(GuiFontLoadTest, PagesAreNamedByBaseAndIndex) {
  // With multi1 absent, a count of 3 gives two pages, and the gap is passed over without a
  // message.
  world.AddPackage("ui\\UIData\\", "multi0", 256, 256);
  world.AddPackage("ui\\UIData\\", "multi2", 256, 256);
  world.AddPackage("ui\\UIData\\", "multi2_h", 256, 256);
  const struct {
    const char* count;
    std::uint32_t pages;
    std::size_t messages;
  } cases[] = {{"3", 2, 0}, {"0", 0, 0}, {"-4", 0, 1}, {"5000", 2, 1}, {"x", 0, 0}};
  // A count that is no number acts as 0 silently, a negative one is logged and gives no pages, and
  // 5000 is logged yet still finds the two pages there are.
  for (const auto& c : cases) {
    GuiFontMetLines lines;
    lines.format = "XQFONT2";
    lines.pages = {"multi", c.count};
    lines.glyphs = {"65 0 0 0.1 0.1 0 0 10 20 1", "66 0 0 0.1 0.1 0 0 10 20 -1"};
    world.log.Clear();
    std::unique_ptr<Gui::GuiFont> font = Load(lines);
    ASSERT_NE(font, nullptr) << c.count;
    EXPECT_EQ(font->GetPageCount(), c.pages) << c.count;
    EXPECT_EQ(world.log.Lines().size(), c.messages) << c.count;
    // The last number of a glyph line is its page, kept as written even when the font ended up
    // with no pages at all.
    EXPECT_EQ(font->FindGlyph(65)->page, 1);
    EXPECT_EQ(font->FindGlyph(66)->page, -1);
    EXPECT_EQ(font->GetPage(-1), nullptr);
  }
}

TEST_F(GuiFontLoadTest, AMissingKerningFileIsLogged) {
  std::unique_ptr<Gui::GuiFont> font = Load(GuiFontMetFor(u"AB", "page"), "");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(world.log.Lines(),
            std::vector<std::string>{"Failed to open kerning data file (ui\\UIData\\font.kp)"});
  // A count far above the pairs reserves no more than the lines hold.
  world.files.Add("ui\\UIData\\big.met", WriteGuiFontMet(GuiFontMetFor(u"AB", "page")));
  // The third line claims two billion pairs, but one valid pair follows and the unreadable line is
  // dropped.
  world.files.Add("ui\\UIData\\big.kp", "a\r\nb\r\n2000000000\r\n65 66 1\r\nbad line\r\n");
  font = Gui::GuiFont::Load(world.data, "big", "ui\\UIData\\");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetKerningCount(), 1u);
}

TEST_F(GuiFontLoadTest, MeasureText) {
  std::unique_ptr<Gui::GuiFont> font = Load(GuiFontMetFor(u"AB", "page", 10, 20));
  ASSERT_NE(font, nullptr);
  font->AddKerningPair({'A', 'B', 3.0f});
  Gui::TextParameters parameters;
  parameters.size = 40.0f;  // twice the native 20
  parameters.spacing = 1;
  EXPECT_EQ(font->MeasureText(parameters, u""), 0.0f);
  EXPECT_EQ(font->MeasureText(parameters, u"xyz"), 0.0f);
  EXPECT_FLOAT_EQ(font->MeasureText(parameters, u"A"), 20.0f);
  // Each glyph is 10 wide and doubles to 20, while spacing and kerning are added between the two
  // at face value, not scaled.
  EXPECT_FLOAT_EQ(font->MeasureText(parameters, u"AB"), 20.0f + 1.0f + 3.0f + 20.0f);
  parameters.kerning = false;
  EXPECT_FLOAT_EQ(font->MeasureText(parameters, u"AB"), 41.0f);
  // A font whose glyphs are no taller than their margins measures nothing.
  Gui::GuiFont flat("flat");
  flat.SetMargin(10.0f, 10.0f);
  Gui::GuiFontChar glyph;
  glyph.code = 'A';
  glyph.width = 20;
  glyph.height = 20;
  flat.AddGlyph(glyph);
  // 20 - 2 x 10 = 0. The text scale divides by this height, so zero needs its own answer.
  EXPECT_EQ(flat.GetLineHeight(), 0);
  EXPECT_EQ(flat.MeasureText(parameters, u"AAA"), 0.0f);
}

}  // namespace
