#include "xq/graphics/XQRendererQy.h"

#include <gtest/gtest.h>

namespace {

TEST(XQRendererQyTest, StartsWithItsDefaultsAndAMainCamera) {
  XQRendererQy renderer;
  EXPECT_EQ(renderer.GetClearColour().r, 127);
  EXPECT_EQ(renderer.GetClearColour().a, 127);
  EXPECT_EQ(renderer.GetMode(), 3);
  ASSERT_NE(renderer.GetCamera(), nullptr);
  EXPECT_EQ(renderer.GetCamera()->GetFieldOfView(), 60.0f);
  const XQMatrix4& frame = renderer.GetCamera()->GetFrame()->GetWorldTransform();
  EXPECT_EQ(frame.GetRight().x, 1.0f);
  EXPECT_EQ(frame.GetAt().z, 1.0f);
  EXPECT_EQ(frame.GetPos().y, 0.0f);
}

TEST(XQRendererQyTest, KeepsTheRenderStatesItIsGiven) {
  XQRendererQy renderer;
  EXPECT_EQ(renderer.GetRenderState(12), 0);
  renderer.SetRenderState(12, 1);
  renderer.SetRenderState(8, 5);
  EXPECT_EQ(renderer.GetRenderState(12), 1);
  EXPECT_EQ(renderer.GetRenderState(8), 5);
}

}  // namespace
