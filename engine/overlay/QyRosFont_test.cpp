/*
 * Checks the font singleton from outside: the cell layout, the spacing table against the pixels,
 * the frame glyphs and the exported texture. The glyph tests scan the stored image through one
 * helper and compare what they find with the tables. The texture test needs a texture manager and
 * so builds one midway.
 */
#include "engine/overlay/QyRosFont.h"

#include <gtest/gtest.h>

#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyTextureManagerBase.h"

namespace {

// The rightmost column of a code's cell with ink, -1 for none.
int RightmostInk(const QyRosFont& font, std::uint32_t code) {
  // Needs a code of at least 32, or the unsigned subtraction wraps. For 'A' (65) the offset is 33,
  // which is column 1 and row 2, so the cell starts at texel (16, 32).
  const std::uint32_t x0 = ((code - 32) % 16) * 16;
  const std::uint32_t y0 = ((code - 32) / 16) * 16;
  int rightmost = -1;
  for (std::uint32_t y = 0; y < 16; ++y) {
    for (std::uint32_t x = 0; x < 16; ++x) {
      if (font.GetImage()[(y0 + y) * 256 + x0 + x] != 0 && static_cast<int>(x) > rightmost) {
        rightmost = static_cast<int>(x);
      }
    }
  }
  return rightmost;
}

TEST(QyRosFontTest, CellsAreLaidOutFromCode32) {
  const QyRosFont& font = QyRosFont::Get();
  EXPECT_FLOAT_EQ(font.GetU('A'), 0.0625f);
  EXPECT_FLOAT_EQ(font.GetV('A'), 0.125f);
  // 255 - 32 = 223 = 13 * 16 + 15, the last code's column 15 in row 13.
  EXPECT_FLOAT_EQ(font.GetU(255), 15.0f * 0.0625f);
  EXPECT_FLOAT_EQ(font.GetV(255), 13.0f * 0.0625f);
  for (std::uint32_t code = 0; code < 32; ++code) {
    EXPECT_EQ(font.GetU(static_cast<std::uint8_t>(code)), 0.0f);
    EXPECT_EQ(font.GetV(static_cast<std::uint8_t>(code)), 0.0f);
    EXPECT_EQ(font.GetSpacing(static_cast<std::uint8_t>(code)), 0u);
  }
}

TEST(QyRosFontTest, EveryPrintableGlyphHasInkWithinItsAdvance) {
  const QyRosFont& font = QyRosFont::Get();
  // A blank has no ink to measure from, so its spacing is 0 and not 16; callers that want a
  // narrower blank must treat it themselves.
  EXPECT_EQ(font.GetSpacing(' '), 0u);
  EXPECT_EQ(RightmostInk(font, ' '), -1);
  for (std::uint32_t code = 33; code <= 126; ++code) {
    const int rightmost = RightmostInk(font, code);
    // Column 0 of the cell stays empty, so the ink cannot end before column 1.
    ASSERT_GE(rightmost, 1) << code;
    const std::uint32_t advance = 16 - font.GetSpacing(static_cast<std::uint8_t>(code));
    // The ink ends before the advance, leaving a gap before the next glyph.
    EXPECT_LT(static_cast<std::uint32_t>(rightmost), advance - 1) << code;
  }
  // Narrow glyphs advance less than wide ones.
  EXPECT_GT(font.GetSpacing('!'), font.GetSpacing('W'));
  EXPECT_GT(font.GetSpacing('i'), font.GetSpacing('m'));
}

TEST(QyRosFontTest, FrameGlyphsFillTheirCellsAndTile) {
  const QyRosFont& font = QyRosFont::Get();
  for (std::uint8_t code : {QY_ROS_GLYPH_EDGE_TOP, QY_ROS_GLYPH_EDGE_BOTTOM, QY_ROS_GLYPH_EDGE_RIGHT,
                            QY_ROS_GLYPH_CORNER_TOP_LEFT, QY_ROS_GLYPH_CLOSE_BOX, QY_ROS_GLYPH_SCALE_TICK}) {
    // Spacing 0 and ink in column 15 together let neighbouring pieces join without a seam.
    EXPECT_EQ(font.GetSpacing(code), 0u) << int(code);
    EXPECT_EQ(RightmostInk(font, code), 15) << int(code);
  }
  // Codes without a glyph of their own are empty.
  EXPECT_EQ(RightmostInk(font, 127), -1);
  EXPECT_EQ(RightmostInk(font, 0xC8), -1);
}

TEST(QyRosFontTest, TextureIsTheImageWithRedAndBlueSwapped) {
  // Must run before the manager below is constructed, since that makes one available to
  // CreateTexture.
  EXPECT_FALSE(QyRosFont::Get().CreateTexture());  // no texture manager
  QyTextureManagerBase textures;
  QyNodePtr texture = QyRosFont::Get().CreateTexture();
  auto* node = dynamic_cast<QyDefTextureNode*>(texture.Get());
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->GetName(), "QyT_Texture_QyROS_Font");
  EXPECT_EQ(node->GetWidth(), 256u);
  EXPECT_EQ(node->GetHeight(), 256u);
  ASSERT_EQ(node->GetPixels().size(), 256u * 256u);
  const std::uint32_t* image = QyRosFont::Get().GetImage();
  for (std::size_t i = 0; i < node->GetPixels().size(); ++i) {
    const std::uint32_t t = image[i];
    // 0xFF112233 becomes 0xFF332211: alpha and the middle byte stay, the outer two trade places.
    const std::uint32_t swapped = (t & 0xFF00FF00u) | ((t >> 16) & 0xFFu) | ((t & 0xFFu) << 16);
    ASSERT_EQ(node->GetPixels()[i], swapped) << i;
  }
  EXPECT_EQ(textures.GetFirstDefNode(), node);
}

}  // namespace
