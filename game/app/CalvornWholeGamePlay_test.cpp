// The sample played from the program's start to its end as a player plays
// it, by mouse and keys alone, in-process on the headless platform: the
// logos skipped, a new game, a walk, an action chosen in the crate's menu,
// a save, the main menu, the save loaded, and the quit.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/QyApp.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORLoadingThread.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "platform/HidUsages.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGameRun.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObject.h"

namespace {

class CalvornWholeGamePlayTest : public WholeGameTest {
 protected:
  XQVector3 HeroAt() {
    XQVector3 at;
    EXPECT_EQ(QyFatalTextOf([&] { at = Game().GetPlayerObject()->GetLocalTransform().pos; }), "")
        << "there is a player";
    return at;
  }
  // The action the chapter's script last saw the player take on the crate.
  static std::int32_t HotSpotAction() {
    return XQLogicObject::GetStateVars()->GetInteger("global", SampleInstallBuilder::kHotSpotActionVariable);
  }
};

TEST_F(CalvornWholeGamePlayTest, TheSampleIsPlayedFromTheLogosToTheQuitByMouseAndKeys) {
  TempDirectory documents;
  desktop.setDocumentsFolder(documents.File("Documents"));
  sample.AddFrontEnd().AddHotSpot();
  ASSERT_EQ(QyFatalTextOf([&] { StartSample("-audio=off -window"); }), "") << desktop.debugText();
  const auto play = [&](const std::function<void()>& steps) {
    ASSERT_EQ(QyFatalTextOf(steps), "") << desktop.debugText();
  };

  // The logos: a key after the legal notice's first second ends it; the
  // logo movie plays out into the main menu.
  play([&] {
    FramesUntil([&] { return Game().GetLogoManager()->GetItemAge() > 1.1f; }, 60);
    ASSERT_TRUE(run->TapKey(platform::hid::kSpace));
    FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_FRONT_END; }, 300);
  });
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ASSERT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_MAIN);

  // New game: the sample's chapter starts at its set.
  play([&] {
    ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kMainMenuNewGame));
    FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }, 60);
  });
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  // The loading screen the front end showed for the new game fades out
  // once the set is loaded: its veil must not stay over the set.
  play([&] { FramesUntil([&] { return !Game().GetLoadingScreen()->IsShown(); }, 120); });
  EXPECT_FALSE(Game().GetLoadingScreen()->IsShown()) << "fade " << Game().GetLoadingScreen()->GetFade();

  // The hero walks while the up arrow is held, once the game takes input.
  play([&] {
    FramesUntil([&] { return Game().FindPlayerObject() && Game().GetInputLockCountdown() == 0.0f; }, 120);
  });
  ASSERT_NE(Game().FindPlayerObject(), nullptr);
  const XQVector3 before = HeroAt();
  play([&] {
    run->SetKey(platform::hid::kUp, true);
    ASSERT_TRUE(run->Frames(45));
    run->SetKey(platform::hid::kUp, false);
    ASSERT_TRUE(run->Frames(15));
  });
  const XQVector3 walked = HeroAt();
  EXPECT_GT(std::hypot(walked.x - before.x, walked.z - before.z), 0.3f) << desktop.debugText();
  EXPECT_NEAR(walked.y, before.y, 1e-3f) << "on the floor";

  // The action menu on the crate: a right click opens it with the crate's
  // actions, a click on its second row (talk) sends the hero there (from
  // where the keys left it, on the crate's own floor), and the chapter's
  // script notes the action.
  play([&] {
    RightClickTheHotSpot();
    ASSERT_TRUE(Game().GetLogic()->GetPointInteractMap()->IsMenuOpen());
    ClickActionMenuRow(1);
    FramesUntil([&] { return HotSpotAction() != 0; }, 300);
    ASSERT_TRUE(run->Frames(30));  // the hero comes to a stop
  });
  EXPECT_EQ(HotSpotAction(), SampleInstallBuilder::kHotSpotActions[1]);
  EXPECT_FALSE(Game().GetLogic()->GetPointInteractMap()->IsMenuOpen());

  const XQVector3 saved = HeroAt();

  // Paused, saved into a new slot, then out to the main menu.
  play([&] {
    Pause();
    ChooseFirstRow(SampleInstallBuilder::kPauseSave, SampleInstallBuilder::kSaveListControl);
    ASSERT_TRUE(run->Frames(2));
    ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseQuitToMain));
    ASSERT_TRUE(run->Frames(10));
  });
  ASSERT_EQ(Game().GetFrontEndManager()->GetLoadSave()->GetSaves().size(), 1u);
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ASSERT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_MAIN);

  // The main menu's load page: the save's row brings the game back where
  // it was saved.
  play([&] {
    ChooseFirstRow(SampleInstallBuilder::kMainMenuLoad, SampleInstallBuilder::kLoadListControl);
    FramesUntil([&] { return Game().GetState() == ZOR_APP_STATE_IN_GAME; }, 60);
    ASSERT_TRUE(run->Frames(5));
  });
  ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_NEAR(HeroAt().x, saved.x, 1e-3f);
  EXPECT_NEAR(HeroAt().z, saved.z, 1e-3f);

  // Quit from play: the pause menu's "Quit" ends the run half a second
  // later, through the program's own shutdown.
  play([&] {
    Pause();
    ASSERT_TRUE(run->ClickControl(SampleInstallBuilder::kPauseQuit));
    for (int frame = 0; frame < 60 && run->Frames(1); ++frame) {
    }
  });
  EXPECT_FALSE(run->IsRunning());
  ASSERT_NE(QyApp::Find(), nullptr);
  EXPECT_EQ(QyApp::Find()->GetRunState(), QY_RUNSTATE_FINISHED);
  EXPECT_FALSE(QyApp::Find()->HasStartFailed());
}

}  // namespace
