/*
 * Checks that an image turns its texel rectangle into fractions of the texture size, and its file
 * name into a short name.
 */
#include "gui/SingleTexture.h"

#include <gtest/gtest.h>

#include "tests/support/GuiTextureWorld.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

TEST(SingleTextureTest, TextureCoordinatesOfARectangle) {
  XQTextureQy texture(nullptr);  // 256 x 256 without a resource
  // Across, 64 / 256 = 0.25 and (64 + 128) / 256 = 0.75; down, 32 / 256 = 0.125 and (32 + 64) /
  // 256 = 0.375.
  const Gui::SingleTexture part("Menus\\part.tga", &texture, {64, 32, 128, 64});
  EXPECT_STREQ(part.GetName(), "part");
  EXPECT_STREQ(part.GetFileName(), "Menus\\part.tga");
  EXPECT_FLOAT_EQ(part.GetLeftU(), 0.25f);
  EXPECT_FLOAT_EQ(part.GetRightU(), 0.75f);
  EXPECT_FLOAT_EQ(part.GetTopV(), 0.125f);
  EXPECT_FLOAT_EQ(part.GetBottomV(), 0.375f);
  EXPECT_TRUE(part.IsAtlasPart());
  const Gui::SingleTexture whole("whole", &texture);
  EXPECT_EQ(whole.GetRect().width, 256);
  EXPECT_FLOAT_EQ(whole.GetRightU(), 1.0f);
  EXPECT_FALSE(whole.IsAtlasPart());
}

// One missing side is enough to zero all four coordinates: the side of 64 alone would give 8 / 64
// = 0.125, and that must not appear.
TEST(SingleTextureTest, ATextureWithoutSizeGivesCoordinates0) {
  SizedTexture flat(64, 0);
  SizedTexture narrow(0, 64);
  for (XQTexture* texture :
       {static_cast<XQTexture*>(&flat), static_cast<XQTexture*>(&narrow), static_cast<XQTexture*>(nullptr)}) {
    const Gui::SingleTexture image("image", texture, {8, 8, 8, 8});
    EXPECT_EQ(image.GetLeftU(), 0.0f);
    EXPECT_EQ(image.GetRightU(), 0.0f);
    EXPECT_EQ(image.GetTopV(), 0.0f);
    EXPECT_EQ(image.GetBottomV(), 0.0f);
  }
}

// The directory is cut before the dot is looked for, so "a.b\\c" gives "c". A name that is all
// extension, such as ".hidden", becomes empty.
TEST(SingleTextureTest, NamesAreTheFilePartBeforeTheLastDot) {
  const struct {
    const char* file;
    const char* name;
  } cases[] = {{"button", "button"},
               {"Menus\\button", "button"},
               {"Menus/button.qpc", "button"},
               {"a.b\\c", "c"},
               {"x.y.z", "x.y"},
               {"dir\\", ""},
               {"", ""},
               {".hidden", ""}};
  for (const auto& c : cases) {
    const Gui::SingleTexture image(c.file, nullptr);
    EXPECT_STREQ(image.GetName(), c.name) << c.file;
  }
}

}  // namespace
