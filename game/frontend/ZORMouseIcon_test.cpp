/*
 * Exercises the mouse cursor through its message slots and simulated frames. Messages are sent by
 * slot name, a frame of chosen length advances the fades and the pulse, and the resulting
 * rectangles are read back through the getters. Expected numbers follow from a control at (100,
 * 200), sized 32 x 32, with two cursor frames. Most results appear only after a frame, because the
 * handlers leave placement and alpha to Update.
 */
#include "game/frontend/ZORMouseIcon.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GuiControlWorld.h"

namespace {

class ZORMouseIconTest : public ::testing::Test {
 protected:
  ZORMouseIconTest() {
    // Textures are registered before any control is made, so that the names given in Make and in
    // hover messages can be found.
    for (const char* name : {"arrow", "hand", "icon", "overlay"}) world.AddTexture(name, 32, 32);
  }
  ZORMouseIcon* Make() { return world.Make<ZORMouseIcon>("Mouse", 100, 200, 32, 32, {"arrow", "hand"}); }
  bool Image(ZORMouseIcon* mouse, std::int32_t frame) {
    return world.Send(mouse, "ChangeImage", Gui::MessageInt(frame));
  }
  bool Hover(ZORMouseIcon* mouse, const char* slot, const char* name) {
    return world.Send(mouse, slot, Gui::MessageString(name));
  }
  GuiControlWorld world;
};

TEST_F(ZORMouseIconTest, ChangeImageShowsFramesItHasAndPulsesOnFrameOne) {
  ZORMouseIcon* mouse = Make();
  ASSERT_EQ(mouse->GetCursor().GetTextureCount(), 2u);
  // The cases run in order on one cursor, so the expected picture depends on the one before: frame
  // 2 does not exist and leaves frame 1 showing, yet it ends the pulse. The same goes for negative
  // frames, down to the smallest 32-bit value.
  struct Case {
    std::int32_t frame;
    std::int32_t shown;
    bool pulse;
  } cases[] = {{1, 1, true},
               {0, 0, false},
               {1, 1, true},
               {2, 1, false},
               {1, 1, true},
               {-1, 1, false},
               {-2147483647 - 1, 1, false},
               {0, 0, false},
               {7, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame));
    ASSERT_TRUE(Image(mouse, c.frame));
    EXPECT_EQ(mouse->GetCursor().GetTextureIndex(), c.shown);
    EXPECT_EQ(mouse->IsPulsing(), c.pulse);
    EXPECT_FLOAT_EQ(mouse->GetPulseAngle(), c.pulse ? ZORMouseIcon::kPulseStart : 0.0f);
    EXPECT_TRUE(mouse->PositionChanged()) << "the anchor is placed again";
    world.Frame(mouse);
  }
}

TEST_F(ZORMouseIconTest, ThePulsePeaksAtOneAndAHalfAndEndsInTwoThirdsOfASecond) {
  ZORMouseIcon* mouse = Make();
  world.Frame(mouse);
  ASSERT_TRUE(Image(mouse, 1));
  // A third of a second takes the angle from pi to about pi/2, where the sine peaks.
  world.Frame(mouse, 1.0f / 3.0f);
  EXPECT_NEAR(mouse->GetCursor().GetCurrentScale(), 1.5f, 1e-4f);
  EXPECT_EQ(mouse->GetCursor().GetX(), 100 - 16) << "pulsing about its middle";
  // Half the height less 5 is 11, so the cursor sits 11 above the control's y and not 16.
  EXPECT_EQ(mouse->GetCursor().GetY(), 200 - 11);
  // The extra 1e-4 s makes up for rounding, so the angle is sure to be clamped to exactly 0.
  world.Frame(mouse, 1.0f / 3.0f + 1e-4f);
  EXPECT_EQ(mouse->GetPulseAngle(), 0.0f);
  EXPECT_EQ(mouse->GetCursor().GetCurrentScale(), 1.0f);
  world.Frame(mouse, 0.1f);
  EXPECT_EQ(mouse->GetCursor().GetCurrentScale(), 1.0f);
  // The swelling is over but the cursor is still centred; only another frame request returns it to
  // the plain position.
  ASSERT_TRUE(Image(mouse, 0));
  world.Frame(mouse);
  EXPECT_EQ(mouse->GetCursor().GetX(), 100);
  EXPECT_EQ(mouse->GetCursor().GetY(), 200);
}

TEST_F(ZORMouseIconTest, HoverPicturesFadeInAndOutAndLetTheirImagesGoWhenGone) {
  ZORMouseIcon* mouse = Make();
  ASSERT_TRUE(Hover(mouse, "ChangeHoverIcon", "icon"));
  ASSERT_TRUE(Hover(mouse, "ChangeHoverIconOverlay", "overlay"));
  EXPECT_EQ(mouse->GetTargetHoverAlpha(), 1.0f);
  // 0.125 s at 4 per second gives a hover alpha of 0.5, and the three drawn items show that both
  // pictures are drawn while fading in.
  EXPECT_EQ(world.Frame(mouse, 0.125f).size(), 3u) << "cursor, icon, overlay";
  EXPECT_FLOAT_EQ(mouse->GetHoverAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(mouse->GetHoverIcon().GetAlpha(), 0.5f);
  world.Frame(mouse, 1.0f);
  EXPECT_EQ(mouse->GetHoverAlpha(), 1.0f);

  // Clearing the overlay fades both out; the icon keeps its image until then.
  ASSERT_TRUE(Hover(mouse, "ChangeHoverIconOverlay", ""));
  // The overlay's image goes at once, before any frame runs, while the icon's waits for the shared
  // fade.
  EXPECT_EQ(mouse->GetHoverOverlay().GetTextureCount(), 0u);
  world.Frame(mouse, 0.125f);
  EXPECT_FLOAT_EQ(mouse->GetHoverAlpha(), 0.5f);
  EXPECT_EQ(mouse->GetHoverIcon().GetTextureCount(), 1u);
  EXPECT_FLOAT_EQ(mouse->GetHoverIcon().GetAlpha(), 0.5f);
  // A second 0.125 s takes the alpha from 0.5 to 0, which is when Update clears the icon.
  world.Frame(mouse, 0.125f);
  EXPECT_EQ(mouse->GetHoverAlpha(), 0.0f);
  EXPECT_EQ(mouse->GetHoverIcon().GetTextureCount(), 0u) << "released within a quarter of a second";
  EXPECT_EQ(world.Frame(mouse, 0.1f).size(), 1u) << "only the cursor is drawn";
}

TEST_F(ZORMouseIconTest, HoverPicturesTakeTheirSizeAndOffsetScaledByTheCoordinateSystem) {
  ZORMouseIcon* mouse = Make();
  ASSERT_TRUE(Hover(mouse, "ChangeHoverIcon", "icon"));
  world.Frame(mouse);
  EXPECT_EQ(mouse->GetHoverIcon().GetWidth(), 40);
  EXPECT_EQ(mouse->GetHoverIcon().GetHeight(), 40);
  // The default offset of 20 is added to the control's position: 100 + 20 and 200 + 20.
  EXPECT_EQ(mouse->GetHoverIcon().GetX(), 120);
  EXPECT_EQ(mouse->GetHoverIcon().GetY(), 220);
  EXPECT_EQ(mouse->GetCursor().GetWidth(), 32);

  // A screen file's value reaches both inputs of that name.
  mouse->SetValueInLink("HoverImageSize", "\"V(30,10)\"");
  mouse->ConnectLinks(world.gui.GetValueManager(), world.gui.GetEventManager());
  world.Frame(mouse);
  EXPECT_EQ(mouse->GetHoverIcon().GetWidth(), 30);
  EXPECT_EQ(mouse->GetHoverIcon().GetHeight(), 10);
  EXPECT_EQ(mouse->GetHoverOverlay().GetWidth(), 30);
  EXPECT_EQ(mouse->GetHoverIcon().GetX(), 130);
  EXPECT_EQ(mouse->GetHoverIcon().GetY(), 210);

  // Reference space twice the layout: offsets double, truncated.
  world.gui.SetReferenceSize(2048, 1536);
  // A new scale does not by itself trigger placement, which is redone only when the position or
  // offset has changed. At scale 2 the offsets become 60 and 20.
  mouse->MarkPositionChanged();
  world.Frame(mouse);
  EXPECT_EQ(mouse->GetHoverIcon().GetX(), 160);
  EXPECT_EQ(mouse->GetHoverIcon().GetY(), 220);
}

TEST_F(ZORMouseIconTest, ADisabledCursorIsHalfAsOpaqueAndTheHoverPicturesFollow) {
  ZORMouseIcon* mouse = Make();
  ASSERT_TRUE(Hover(mouse, "ChangeHoverIcon", "icon"));
  // A full second completes the hover fade, so the halving measured next comes from the disabled
  // state alone.
  world.Frame(mouse, 1.0f);
  mouse->SetDisabled(true);
  world.Frame(mouse);
  EXPECT_EQ(mouse->GetCursor().GetAlpha(), 0.5f);
  EXPECT_EQ(mouse->GetHoverIcon().GetAlpha(), 0.5f);
}

}  // namespace
