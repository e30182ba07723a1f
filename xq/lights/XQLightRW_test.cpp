/*
 * Checks that a light without an engine light forces its colour's alpha to 0, ignores the range
 * and position setters, and takes a placement through Set.
 */
#include "xq/lights/XQLightRW.h"

#include <gtest/gtest.h>

namespace {

TEST(XQLightRWTest, StoresItsColourWithAlphaZero) {
  XQLightRW light(XQLightRW::TYPE_POINT);
  // An alpha of 255 goes in, so reading 0 back shows that it was forced.
  light.SetColour(XQColour(255, 128, 7, 255));
  EXPECT_EQ(light.GetType(), XQLightRW::TYPE_POINT);
  EXPECT_EQ(light.GetColour().r, 255);
  EXPECT_EQ(light.GetColour().g, 128);
  EXPECT_EQ(light.GetColour().b, 7);
  EXPECT_EQ(light.GetColour().a, 0);
}

TEST(XQLightRWTest, IgnoresRangeAndPositionButStoresAPlacement) {
  XQLightRW light(XQLightRW::TYPE_SPOT);
  // These starting values are the baseline: range must still read 1 after SetRange(50).
  EXPECT_EQ(light.GetRange(), 1.0f);
  EXPECT_EQ(light.GetIntensity(), 1.0f);
  EXPECT_EQ(light.GetEngineLight(), nullptr);
  light.SetRange(50.0f);
  light.SetPosition(XQVector3(1.0f, 1.0f, 1.0f));
  EXPECT_EQ(light.GetRange(), 1.0f);
  EXPECT_EQ(light.GetPosition(), XQVector3(0.0f, 0.0f, 0.0f));
  // Without an engine light, Set stores and places nothing else.
  light.Set(XQVector3(4.0f, 5.0f, 6.0f), 0.5f, -0.25f, 1.5f);
  EXPECT_EQ(light.GetPosition(), XQVector3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(light.GetAngleX(), 0.5f);
  EXPECT_EQ(light.GetAngleY(), -0.25f);
  EXPECT_EQ(light.GetAngleZ(), 1.5f);
}

}  // namespace
