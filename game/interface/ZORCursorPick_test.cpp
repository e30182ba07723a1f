#include "game/interface/ZORCursorPick.h"

#include <gtest/gtest.h>

namespace {

TEST(ZORCursorPickTest, TakesTheRaysFirstThreeComponentsOrNone) {
  ZORCursorPick& pick = ZORCursorPick::Instance();
  EXPECT_EQ(&pick, &ZORCursorPick::Instance());
  const ZORCursorPick::Ray ray{QyVector4(1.0f, 2.0f, 3.0f, 9.0f), QyVector4(0.0f, -1.0f, 0.5f, 9.0f)};
  pick.SetRay(&ray);
  EXPECT_TRUE(pick.IsRayValid());
  EXPECT_EQ(pick.GetRayOrigin().x, 1.0f);
  EXPECT_EQ(pick.GetRayOrigin().y, 2.0f);
  EXPECT_EQ(pick.GetRayOrigin().z, 3.0f);
  EXPECT_EQ(pick.GetRayDirection().y, -1.0f);
  EXPECT_EQ(pick.GetRayDirection().z, 0.5f);
  pick.SetRay(nullptr);
  EXPECT_FALSE(pick.IsRayValid());
  // The last ray is kept, only marked invalid.
  EXPECT_EQ(pick.GetRayOrigin().z, 3.0f);
}

}  // namespace
