// The program's window losing its focus on the sample installation: the
// desktop's activation change reaches the game's input controller through
// the window procedure and the window manager, the logic holds the player
// while the window is away, and once it is back the pause menu opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/QyApp.h"
#include "game/app/ZORApplicationPC.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/input/ZORInputControllerPC.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameRun.h"

namespace {

class CalvornWholeGameFocusTest : public ::testing::Test {
 protected:
  CalvornWholeGameFocusTest() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder.Path());
  }
  ~CalvornWholeGameFocusTest() override {
    run.reset();
    std::filesystem::current_path(previous);
  }

  // Starts at the sample's set with its front end and runs `count` frames.
  void StartInPlay(int count) {
    ASSERT_EQ(
        QyFatalTextOf([&] {
          SampleInstallBuilder sample;
          sample.AddFrontEnd();
          ASSERT_GT(sample.WriteTo(folder.Path()), 0);
          run = std::make_unique<WholeGameRun>(desktop);
          ASSERT_TRUE(run->Start("-startat=" + SampleInstallBuilder::StartAt() + " -audio=off -window"));
          ASSERT_TRUE(run->Frames(count));
        }),
        "")
        << desktop.debugText();
    ASSERT_EQ(Game().GetState(), ZOR_APP_STATE_IN_GAME);
  }
  void Frames(int count) {
    ASSERT_EQ(QyFatalTextOf([&] { ASSERT_TRUE(run->Frames(count)); }), "") << desktop.debugText();
  }
  ZORApplicationPC& Game() { return run->Game(); }

  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  TempDirectory folder;
  std::filesystem::path previous;
  std::unique_ptr<WholeGameRun> run;
};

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
  Frames(10);
  EXPECT_EQ(Game().GetState(), ZOR_APP_STATE_FRONT_END);
  EXPECT_EQ(Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_PAUSE);
}

}  // namespace
