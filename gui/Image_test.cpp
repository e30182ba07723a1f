/*
 * Builds a Gui::Image in a small test world from a list of texture names, drives it and reads the
 * result back. Inputs are looked up by name and come out null when the image does not have them. A
 * test sets inputs or sends ChangeImage, lets a frame pass, then compares the size, the render
 * rect and the quads that the frame returned.
 */
#include "gui/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/SingleTexture.h"
#include "tests/support/GuiControlWorld.h"

namespace {

class ImageTest : public ::testing::Test {
 protected:
  ImageTest() {
    // Width and height differ here, and both differ from "small", so a size taken from the wrong
    // axis or the wrong texture shows up.
    world.AddTexture("wide", 64, 32);
    world.AddTexture("small", 10, 10);
    world.AddPiece("piece", 16, 16);
  }
  GuiControlWorld world;
};

TEST_F(ImageTest, ASizeOfZeroTakesTheFirstTexturesSize) {
  struct Case {
    float width, height;
    // Each axis falls back by itself: 10 x 0 keeps the width 10 and takes only the height 32 from
    // "wide".
    float wantWidth, wantHeight;
  } cases[] = {{0, 0, 64, 32}, {10, 0, 10, 32}, {0, 5, 64, 5}, {7, 9, 7, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Gui::Image* image = world.Make<Gui::Image>("image", 0, 0, c.width, c.height, {"wide", "small"});
    EXPECT_FLOAT_EQ(image->GetSize().x, c.wantWidth);
    EXPECT_FLOAT_EQ(image->GetSize().y, c.wantHeight);
    EXPECT_EQ(image->GetRenderRect().GetTextureCount(), 2u);
    EXPECT_FALSE(image->IsInteractive());
  }
}

TEST_F(ImageTest, MissingDataTexturesAreLeftOut) {
  // "gone" was never added, so "small" moves up to first place and supplies the size, 10.
  Gui::Image* image = world.Make<Gui::Image>("image", 0, 0, 0, 0, {"gone", "small"});
  EXPECT_EQ(image->GetRenderRect().GetTextureCount(), 1u);
  EXPECT_FLOAT_EQ(image->GetSize().x, 10.0f);
  EXPECT_EQ(world.Frame(image).size(), 1u);
}

TEST_F(ImageTest, ScrollAndSpinExistOnlyOverAWholeTexture) {
  struct Case {
    const char* first;
    // With "gone" no texture is left at all, which counts the same as a piece: there is nothing
    // whole to scroll or spin.
    bool inputs;
  } cases[] = {{"wide", true}, {"piece", false}, {"gone", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    Gui::Image* image = world.Make<Gui::Image>(c.first, 0, 0, 0, 0, {c.first});
    for (const char* name : {"UPerSecond", "VPerSecond"})
      EXPECT_EQ(world.Input<float>(image, name) != nullptr, c.inputs) << name;
    EXPECT_EQ(world.Input<std::int32_t>(image, "DegsPerSecond") != nullptr, c.inputs);
    EXPECT_NE(world.Input<bool>(image, "Additive"), nullptr);
    world.Frame(image, 0.5f);  // no inputs: the update leaves scroll and spin alone
    EXPECT_FLOAT_EQ(image->GetRenderRect().GetUOffset(), 0.0f);
  }
}

TEST_F(ImageTest, ScrollingAndSpinningFollowTheFrameTime) {
  Gui::Image* image = world.Make<Gui::Image>("image", 0, 0, 0, 0, {"wide"});
  world.Input<float>(image, "UPerSecond")->Set(0.25f);
  world.Input<float>(image, "VPerSecond")->Set(-0.5f);
  world.Input<std::int32_t>(image, "DegsPerSecond")->Set(90);
  world.Frame(image, 1.0f);
  EXPECT_FLOAT_EQ(image->GetRenderRect().GetUOffset(), 0.25f);
  // One second at -0.5 gives -0.5, which wraps to 0.5.
  EXPECT_FLOAT_EQ(image->GetRenderRect().GetVOffset(), 0.5f) << "kept in 0..1";
  EXPECT_NEAR(image->GetRenderRect().GetTextureRotation(), Gui::Image::kTwoPi / 4.0f, 1e-5f);
  // Three more seconds make four: 4 x 90 degrees is a full turn, and 4 x 0.25 brings U to 1, which
  // wraps to 0. Rounding can leave the angle just below a full turn or just above zero, so both
  // ends pass.
  for (int i = 0; i < 3; ++i) world.Frame(image, 1.0f);
  const float turned = image->GetRenderRect().GetTextureRotation();
  EXPECT_TRUE(turned < 1e-4f || turned > Gui::Image::kTwoPi - 1e-4f) << "once round in 4 s: " << turned;
  EXPECT_NEAR(image->GetRenderRect().GetUOffset(), 0.0f, 1e-6f);
}

TEST_F(ImageTest, ChangeImageSwapsTheTexturesAndKeepsTheSize) {
  Gui::Image* image = world.Make<Gui::Image>("image", 0, 0, 0, 0, {"wide", "small"});
  // The control's picture, as readers of any control see it, follows.
  ASSERT_NE(image->GetImage(), nullptr);
  EXPECT_STREQ(image->GetImage()->GetName(), "wide");
  ASSERT_TRUE(world.Send(image, "ChangeImage", Gui::MessageString("small")));
  EXPECT_EQ(image->GetRenderRect().GetTextureCount(), 1u);
  // Still the width of "wide", though the only texture now is 10 wide.
  EXPECT_FLOAT_EQ(image->GetSize().x, 64.0f);
  EXPECT_EQ(world.Frame(image).size(), 1u);
  ASSERT_NE(image->GetImage(), nullptr);
  EXPECT_STREQ(image->GetImage()->GetName(), "small");

  struct Case {
    const char* name;
    bool display;
  } cases[] = {{"", true}, {"", false}, {"unknown", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.display ? " shown" : " hidden"));
    world.Input<bool>(image, "DisplayIfNoTexture")->Set(c.display);
    world.Send(image, "ChangeImage", Gui::MessageString(c.name));
    EXPECT_EQ(image->GetRenderRect().GetTextureCount(), 0u);
    EXPECT_EQ(image->GetImage(), nullptr);
    EXPECT_TRUE(world.Frame(image).empty());
  }
}

TEST_F(ImageTest, AdditiveFollowsItsValue) {
  Gui::Image* image = world.Make<Gui::Image>("image", 0, 0, 0, 0, {"wide"});
  // The word is only compared with itself, so the test does not depend on how the blend mode is
  // stored in it.
  const std::uint32_t plain = world.Frame(image).at(0).word;
  world.Input<bool>(image, "Additive")->Set(true);
  EXPECT_NE(world.Frame(image).at(0).word, plain);
  world.Input<bool>(image, "Additive")->Set(false);
  EXPECT_EQ(world.Frame(image).at(0).word, plain);
}

}  // namespace
