/*
 * Calls the mouse handlers directly and steps the button with chosen frame times, so each fade can
 * be worked out by hand at 1024 per second. The tests read both the fading floats and the byte
 * that ends up in the image's colour, and check the image's place, the enter and exit signals, and
 * what hiding and disabling do.
 */
#include "game/frontend/JOVMainMenuButton.h"

#include <gtest/gtest.h>

#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

class JOVMainMenuButtonTest : public ::testing::Test {
 protected:
  JOVMainMenuButtonTest() {
    world.AddFont("font");
    world.AddTexture("lit", 64, 32);
  }
  JOVMainMenuButton* Make(const char* name, std::initializer_list<const char*> data = {"lit"}) {
    JOVMainMenuButton* button = world.Make<JOVMainMenuButton>(name, 10, 20, 200, 60, data);
    world.Input<Gui::GString<char16_t>>(button, "Text")->Set(Gui::GString<char16_t>(u"Play"));
    return button;
  }
  // The alpha byte in the image's colour, as opposed to the float the fade works with.
  static std::uint8_t ImageAlpha(const JOVMainMenuButton* button) {
    return button->GetBackground()->GetColour().alpha;
  }
  GuiControlWorld world;
};

TEST_F(JOVMainMenuButtonTest, TheImageSitsInTheMiddleAtItsOwnSize) {
  JOVMainMenuButton* button = Make("play");
  world.Frame(button);
  const Gui::RenderRect* image = button->GetBackground();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 64);
  EXPECT_EQ(image->GetHeight(), 32);
  // (200 - 64) / 2 = 68 and (60 - 32) / 2 = 14.
  EXPECT_EQ(image->GetX(), 10 + 68);
  EXPECT_EQ(image->GetY(), 20 + 14);
  button->SetSize(100, 40);
  world.Frame(button);
  // (100 - 64) / 2 = 18 and (40 - 32) / 2 = 4; the image itself isn't scaled.
  EXPECT_EQ(image->GetX(), 10 + 18) << "centred again after a resize";
  EXPECT_EQ(image->GetY(), 20 + 4);
  EXPECT_EQ(image->GetWidth(), 64);

  JOVMainMenuButton* plain = Make("plain", {});
  EXPECT_EQ(plain->GetBackground(), nullptr);
  plain->OnMouseEnter();
  // Half a second is a step of 512, far more than the 55 the text needs.
  world.Frame(plain, 0.5f);
  EXPECT_EQ(plain->GetTextAlpha(), 255.0f) << "the text still brightens without an image";
}

TEST_F(JOVMainMenuButtonTest, HoverFadesInAt1024PerSecondAndALeaveMidFadeFadesOutFromThere) {
  JOVMainMenuButton* button = Make("play");
  RecordingSlot<Gui::MessageString> entered(&world.gui.GetEventManager(), "entered");
  RecordingSlot<Gui::MessageString> left(&world.gui.GetEventManager(), "left");
  ASSERT_TRUE(entered.Listen("play", "on_enter"));
  ASSERT_TRUE(left.Listen("play", "on_exit"));
  world.Frame(button);
  EXPECT_EQ(button->GetTextAlpha(), 200.0f);
  EXPECT_EQ(ImageAlpha(button), 0);

  button->OnMouseEnter();
  EXPECT_EQ(entered.count, 1);
  EXPECT_TRUE(entered.last.value.IsEmpty()) << "an empty text, not the button's name";
  EXPECT_EQ(button->GetBackground()->GetTextureIndex(), 0) << "no frame switch on hover";
  world.Frame(button, 0.1f);
  EXPECT_EQ(button->GetTextAlpha(), 255.0f) << "200 + 102.4 stops at 255";
  EXPECT_FLOAT_EQ(button->GetImageAlpha(), 102.4f);
  EXPECT_EQ(ImageAlpha(button), 102);

  button->OnMouseExit();
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(button->GetTargetImageAlpha(), 0.0f);
  world.Frame(button, 0.05f);
  // The step is 0.05 x 1024 = 51.2: the image goes from 102.4 to 51.2 and the text from 255 to
  // 203.8.
  EXPECT_FLOAT_EQ(button->GetImageAlpha(), 51.2f) << "down from where it was, not from 255";
  EXPECT_FLOAT_EQ(button->GetTextAlpha(), 203.8f);
  // A step of 1024 passes both targets, so this checks that the fades stop at 0 and 200.
  world.Frame(button, 1.0f);
  EXPECT_EQ(button->GetImageAlpha(), 0.0f);
  EXPECT_EQ(button->GetTextAlpha(), 200.0f);
}

TEST_F(JOVMainMenuButtonTest, AHiddenButtonDropsItsHighlightAndADisabledOneIsHalfAsOpaque) {
  JOVMainMenuButton* button = Make("play");
  button->OnMouseEnter();
  world.Frame(button, 1.0f);
  EXPECT_EQ(ImageAlpha(button), 255);
  button->SetAlpha(0.0f);
  // With no time passing the fade can't move, so the zeros below come from the button being
  // hidden.
  world.Frame(button, 0.0f);
  EXPECT_EQ(button->GetImageAlpha(), 0.0f);
  EXPECT_EQ(button->GetTargetImageAlpha(), 0.0f);
  button->SetAlpha(1.0f);
  // OnMouseExit was never called; had the target stayed at 255, this frame would have raised the
  // image to 102.4.
  world.Frame(button, 0.1f);
  EXPECT_EQ(button->GetImageAlpha(), 0.0f) << "shown again without a highlight to fade out";

  button->SetDisabled(true);
  world.Frame(button, 0.0f);
  // Disabling halves the rectangle's own alpha, not the colour byte that the fade drives.
  EXPECT_EQ(button->GetBackground()->GetAlpha(), 0.5f);
}

}  // namespace
