/*
 * Runs the fader on real rectangles and reads the result from their vertices, once over two
 * seconds and once with a target time of zero.
 */
#include "xq/graphics2d/XQRectangle2DColourFader.h"

#include <gtest/gtest.h>

#include "xq/graphics2d/XQRectangle2D.h"

namespace {

// One vertex is enough, as `SetColour` gives all four the same colour. The value is packed with
// alpha on top.
std::uint32_t ColourOf(const XQRectangle2D& rectangle) {
  return rectangle.GetVertexBuffer().GetVertices()[0].colour;
}

TEST(XQRectangle2DColourFaderTest, FadesEveryRectangleFromStartToEnd) {
  XQRectangle2D a(true);
  XQRectangle2D b(false);
  XQRectangle2DColourFader fader;
  EXPECT_EQ(fader.GetCurrentColour().ToArgb(), 0xFF000000u);
  EXPECT_FALSE(fader.IsRunning());
  fader.AddRectangle(&a);
  fader.AddRectangle(&b);
  fader.SetStartColour(XQColour(0, 0, 0, 0));
  fader.SetEndColour(XQColour(200, 100, 0, 255));
  EXPECT_EQ(fader.GetCurrentColour().ToArgb(), 0xFFC86400u);  // stopped at the end colour

  fader.SetTargetTime(2.0f);
  fader.Start();
  EXPECT_EQ(ColourOf(a), 0x00000000u);
  fader.Update(0.5f);  // a quarter: 50, 25, 0, 63.75 -> 64
  // Alpha 64, red 50, green 25 and blue 0 in hexadecimal.
  EXPECT_EQ(ColourOf(a), 0x40321900u);
  EXPECT_EQ(ColourOf(b), 0x40321900u);
  // Far past the target: the colour must be exactly the end colour, without overshoot.
  fader.Update(5.0f);
  EXPECT_FALSE(fader.IsRunning());
  EXPECT_EQ(ColourOf(b), 0xFFC86400u);
}

TEST(XQRectangle2DColourFaderTest, TargetZeroAppliesTheEndColourAtTheStart) {
  XQRectangle2D r(true);
  XQRectangle2DColourFader fader;
  fader.AddRectangle(&r);
  fader.SetStartColour(XQColour(255, 255, 255, 255));
  fader.SetEndColour(XQColour(1, 2, 3, 4));
  fader.SetTargetTime(0.0f);
  fader.Start();
  // No `Update` has run: `Start` alone must reach the rectangle.
  EXPECT_EQ(ColourOf(r), 0x04010203u);
}

}  // namespace
