#include "gui/GuiFont.h"

#include <gtest/gtest.h>

namespace {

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
  font.AddKerningPair({'T', 'o', -2.0f});
  font.AddKerningPair({'A', 'V', -3.0f});
  EXPECT_EQ(font.GetKerning(0, u"To"), -2.0f);
  EXPECT_EQ(font.GetKerning(0, u"AV"), -3.0f);
  EXPECT_EQ(font.GetKerning(1, u"To"), 0.0f);  // the last character
  EXPECT_EQ(font.GetKerning(5, u"To"), 0.0f);
  EXPECT_EQ(font.GetKerning(0, u"T\n"), 0.0f);
}

}  // namespace
