// The program's window losing its focus on the sample installation: the
// desktop's activation change reaches the game's input controller through
// the window procedure and the window manager, the logic holds the player
// while the window is away, and once it is back the pause menu opens. The
// window's close button in play opens the pause menu too.

#include <gtest/gtest.h>

#include "engine/core/QyApp.h"
#include "game/app/ZORApplicationPC.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/input/ZORInputControllerPC.h"
#include "gui/Layer.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "tests/support/RowParams.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"

namespace {

class CalvornWholeGameFocusTest : public WholeGameTest {};

TEST_F(CalvornWholeGameFocusTest, SwitchingAwayHoldsTheGameAndComingBackOpensThePauseMenu) {
  StartInPlay(10);
  ZORInputControllerPC* input = Game().GetInputController();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->HasFocus());

  // The pump of one pass takes the change in, the next pass's update reads it.
  desktop.SwitchAway();
  Frames(2);
  EXPECT_FALSE(input->HasFocus());
  // However long the window stays away, the game waits for it.
  Frames(20);
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_FALSE(input->HasFocus());

  platform::Window* window = QyApp::Get().GetWindow();
  ASSERT_NE(window, nullptr);
  desktop.SwitchTo(*window);
  Frames(2);
  EXPECT_TRUE(input->HasFocus());
  WaitFor("the pause menu", [&] {
    return Game().GetState() == ZOR_APP_STATE_FRONT_END &&
           Game().GetFrontEndManager()->GetMode() == ZOR_FE_MODE_PAUSE;
  });
}

// The title bar's close button in play does not end the program: the pause
// menu opens at once (and the front end is asked to confirm the exit), and
// its resume button takes the player back to the game.
TEST_F(CalvornWholeGameFocusTest, TheCloseButtonInPlayOpensThePauseMenuInsteadOfClosing) {
  StartInPlay(10);
  platform::Window* window = QyApp::Get().GetWindow();
  ASSERT_NE(window, nullptr);
  desktop.ClickCloseButton(*window);
  Frames(2);
  ASSERT_TRUE(run->IsRunning()) << "the program did not close";
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  EXPECT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_PAUSE);
  ASSERT_TRUE(
      WaitFor("the pause menu's page", [&] { return IsLayerShown(SampleInstallBuilder::kPauseLayer); }));
  ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseResume));
  WaitFor("the game again", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; });
  EXPECT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_GAME);
}

// The pause menu takes the game's interface off the screen and resume puts
// it back as it was: a screen darkened by the chapter's fade stays as dark,
// and the cut-scene and logo layers, hidden while no cut scene or movie
// runs, stay hidden.
TEST_F(CalvornWholeGameFocusTest,
       ResumingFromThePauseMenuLeavesTheFadeAndTheCutSceneAndLogoLayersAsTheyWere) {
  sample.AddFrontEnd();
  ASSERT_EQ(StartWithRows({{47, {RowFloat(25.0f), RowFloat(0.0f)}}}, 10), "") << desktop.debugText();
  ASSERT_EQ(NextRow(), 1);
  Frames(2);
  Gui::Layer& fade = *Game().GetFadeLayer();
  Gui::Layer& cutScene = *Game().GetCutSceneLayer();
  Gui::Layer* logo = Game().GetLogoLayer();
  ASSERT_NE(logo, nullptr);
  ASSERT_FLOAT_EQ(fade.GetAlpha(), 191.0f);
  const bool cutSceneShown = cutScene.IsVisible();
  const bool logoShown = logo->IsVisible();
  EXPECT_FALSE(cutSceneShown);
  EXPECT_FALSE(logoShown);

  ASSERT_NO_FATAL_FAILURE(Pause());
  EXPECT_FALSE(fade.IsEnabled() && fade.IsVisible()) << "the fade is not drawn over the pause menu";
  ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseResume));
  ASSERT_TRUE(WaitFor("the game again", [&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }));
  Frames(2);
  EXPECT_TRUE(fade.IsEnabled() && fade.IsVisible());
  EXPECT_FLOAT_EQ(fade.GetAlpha(), 191.0f);
  EXPECT_FLOAT_EQ(fade.GetTargetAlpha(), 191.0f);
  EXPECT_EQ(cutScene.IsVisible(), cutSceneShown);
  EXPECT_EQ(logo->IsVisible(), logoShown);
}

}  // namespace
