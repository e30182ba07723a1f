/*
 * Runs an edit box frame by frame in a test world, checking the caret against timer and focus, and
 * HandleKey before and after the first update. The size of each frame's result shows how many
 * images were drawn.
 */
#include "gui/EditBox.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/GuiControlWorld.h"

namespace {

class EditBoxTest : public ::testing::Test {
 protected:
  EditBoxTest() {
    world.AddTexture("field", 120, 30);
    world.AddTexture("caret", 2, 20);
  }
  GuiControlWorld world;
};

TEST_F(EditBoxTest, TheCaretBlinksEveryHalfSecondWhileFocused) {
  Gui::EditBox* box = world.Make<Gui::EditBox>("box", 10, 10, 0, 0, {"field", "caret"});
  EXPECT_FLOAT_EQ(box->GetSize().x, 120.0f);
  // This frame comes before the focus, so its 0.3 s must not count; otherwise the caret would
  // appear one frame early below.
  EXPECT_EQ(world.Frame(box, 0.3f).size(), 1u) << "the background only";
  box->OnFocusGained();
  // Frames of 0.2 s: the blink comes once the timer passes 0.5 s.
  std::vector<bool> shown;
  for (int i = 0; i < 7; ++i) {
    world.Frame(box, 0.2f);
    shown.push_back(box->IsCaretShown());
  }
  // The timer passes 0.5 s on the third frame (caret on) and, restarted from zero, again on the
  // sixth (caret off).
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, true, false, false}));
  EXPECT_EQ(world.Frame(box, 0.2f).size(), 1u);
  world.Frame(box, 0.2f);
  EXPECT_TRUE(box->IsCaretShown());
  // A frame of zero seconds draws the current state without moving the blink on.
  EXPECT_EQ(world.Frame(box, 0.0f).size(), 2u) << "background and caret";
  EXPECT_EQ(box->GetCaret()->GetX(), 10);
  box->OnFocusLost();
  world.Frame(box, 0.0f);
  EXPECT_FALSE(box->IsCaretShown()) << "hidden at once";
}

TEST_F(EditBoxTest, HandleKeyAnswersWhetherTheTextIsStillToSet) {
  Gui::EditBox* box = world.Make<Gui::EditBox>("box", 0, 0, 50, 20);
  EXPECT_TRUE(box->HandleKey('a'));
  EXPECT_TRUE(box->IsInteractive());
  EXPECT_TRUE(world.Frame(box).empty()) << "no Data: only the empty text";
  EXPECT_FALSE(box->HandleKey('a'));
  EXPECT_TRUE(box->GetTextRender().GetText().empty());
  EXPECT_EQ(box->GetBackground(), nullptr);
  EXPECT_EQ(box->GetCaret(), nullptr);
}

}  // namespace
