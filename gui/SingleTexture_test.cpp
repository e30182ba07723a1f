#include "gui/SingleTexture.h"

#include <gtest/gtest.h>

#include "xq/graphics/XQTextureQy.h"

namespace {

TEST(SingleTextureTest, TextureCoordinatesOfARectangle) {
  XQTextureQy texture(nullptr);  // 256 x 256 without a resource
  const Gui::SingleTexture part("part", &texture, {64, 32, 128, 64});
  EXPECT_FLOAT_EQ(part.GetLeftU(), 0.25f);
  EXPECT_FLOAT_EQ(part.GetRightU(), 0.75f);
  EXPECT_FLOAT_EQ(part.GetTopV(), 0.125f);
  EXPECT_FLOAT_EQ(part.GetBottomV(), 0.375f);
  const Gui::SingleTexture whole("whole", &texture);
  EXPECT_EQ(whole.GetRect().width, 256);
  EXPECT_FLOAT_EQ(whole.GetRightU(), 1.0f);
}

}  // namespace
