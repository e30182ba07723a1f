#include "xq/lights/XQLightRW.h"

#include <gtest/gtest.h>

namespace {

TEST(XQLightRWTest, StoresItsColourWithAlphaZero) {
  XQLightRW light(XQLightRW::TYPE_POINT);
  light.SetColour(XQColour(255, 128, 7, 255));
  EXPECT_EQ(light.GetType(), XQLightRW::TYPE_POINT);
  EXPECT_EQ(light.GetColour().r, 255);
  EXPECT_EQ(light.GetColour().g, 128);
  EXPECT_EQ(light.GetColour().b, 7);
  EXPECT_EQ(light.GetColour().a, 0);
}

}  // namespace
