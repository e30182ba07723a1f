/*
 * Pins the byte layout of `XQColour` as it lies in memory and checks the shared constants channel
 * by channel, so that reordered fields or constructor arguments show up.
 */
#include "xq/graphics2d/XQColour.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(XQColourTest, FourBytesInTheOrderRedGreenBlueAlpha) {
  constexpr XQColour opaqueBlack(0, 0, 0, 255);
  XQColour colour(1, 2, 3, 4);
  unsigned char bytes[4];
  // Reads the raw bytes because checks by field name would still pass if the fields were declared
  // in another order.
  std::memcpy(bytes, &colour, sizeof bytes);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_EQ(bytes[2], 3);
  EXPECT_EQ(bytes[3], 4);
  colour = opaqueBlack;  // copied whole
  EXPECT_EQ(colour.r, 0);
  EXPECT_EQ(colour.a, 255);
}

}  // namespace

TEST(XQColourTest, FrameworkConstantsInRgbaOrder) {
  struct Case {
    XQColour colour;
    std::uint8_t r, g, b, a;
  };
  // The first four rows expect alpha 0; the black alone is opaque.
  const Case cases[] = {{XQCOLOUR_RED, 255, 0, 0, 0},
                        {XQCOLOUR_GREEN, 0, 255, 0, 0},
                        {XQCOLOUR_BLUE, 0, 0, 255, 0},
                        {XQCOLOUR_YELLOW, 255, 255, 0, 0},
                        {XQCOLOUR_OPAQUE_BLACK, 0, 0, 0, 255}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.colour.r, c.r);
    EXPECT_EQ(c.colour.g, c.g);
    EXPECT_EQ(c.colour.b, c.b);
    EXPECT_EQ(c.colour.a, c.a);
  }
}
