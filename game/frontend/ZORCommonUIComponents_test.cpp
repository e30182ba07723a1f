#include "game/frontend/ZORCommonUIComponents.h"

#include <gtest/gtest.h>

#include "tests/support/SceneWorld.h"

namespace {

TEST(ZORCommonUIComponentsTest, TheFactorsFollowTheScreenSize) {
  SceneWorld world;
  ZORCommonUIComponents& components = ZORCommonUIComponents::Instance();
  EXPECT_EQ(&components, &ZORCommonUIComponents::Instance());
  world.windows.SetBackBufferSize(800, 500);
  components.Update();
  EXPECT_FLOAT_EQ(components.GetHorizontalFactor(), 1.25f);
  EXPECT_FLOAT_EQ(components.GetVerticalFactor(), 2.0f);
  // After a change of resolution they follow on the next update.
  world.windows.SetBackBufferSize(1000, 250);
  components.Update();
  EXPECT_FLOAT_EQ(components.GetHorizontalFactor(), 1.0f);
  EXPECT_FLOAT_EQ(components.GetVerticalFactor(), 4.0f);
  // A screen without size gives no factor rather than a division by 0.
  world.windows.SetBackBufferSize(0, 250);
  components.Update();
  EXPECT_EQ(components.GetHorizontalFactor(), 0.0f);
  EXPECT_FLOAT_EQ(components.GetVerticalFactor(), 4.0f);
}

}  // namespace
