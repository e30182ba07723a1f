// The sample played from the program's start to its end as a player plays
// it, by mouse and keys alone, in-process: the logos skipped, a new game, a
// walk, an action chosen in the crate's menu, a save, the main menu, the
// save loaded, and the quit. On the headless platform, and on the OpenGL
// device, where the set and the pause menu are also looked at as drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/QyApp.h"
#include "engine/render/QyWindowManager.h"
#include "game/app/ZORApplicationPC.h"
#include "game/app/ZORLoadingThread.h"
#include "game/characters/ZORActor.h"
#include "game/characters/ZORCharacterConstants.h"
#include "game/frontend/ZORFrontEndLoadSave.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORLogoManager.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "platform/GpuDevice.h"
#include "platform/HidUsages.h"
#include "platform/Platform.h"
#include "platform/posix/FileSettingsStore.h"
#include "tests/support/PngWriter.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/WholeGamePlayer.h"
#include "tests/support/WholeGameRun.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObject.h"

namespace {

// The command line of the play-through: the program as a player starts it,
// logos first, without sound.
constexpr const char* kPlayCommandLine = "-audio=off -window";

XQVector3 HeroAt(WholeGameRun& run) {
  XQVector3 at;
  EXPECT_EQ(QyFatalTextOf([&] { at = run.Game().GetPlayerObject()->GetLocalTransform().pos; }), "")
      << "there is a player";
  return at;
}

// The walking speed of the hero's character, in metres a second.
float HeroWalkingSpeed(WholeGameRun& run) {
  const auto* hero = dynamic_cast<const ZORActor*>(run.Game().FindPlayerObject());
  EXPECT_NE(hero, nullptr) << "the player is a character";
  const ZORCharacterConstantsEntry* constants = hero ? hero->GetCharacterConstants() : nullptr;
  return constants ? constants->m_topSpeedWalking
                   : ZORCharacterConstants::Instance().GetDefault().m_topSpeedWalking;
}

// The time of the clock the passes move, in seconds.
double PassesClockSeconds() {
  return static_cast<double>(platform::CurrentPlatform().clock().NowNanoseconds()) * 1e-9;
}

// The action the chapter's script last saw the player take on the crate.
std::int32_t HotSpotAction() {
  return XQLogicObject::GetStateVars()->GetInteger("global", SampleInstallBuilder::kHotSpotActionVariable);
}

// What the play-through shows on the way, looked at where a device draws
// (nothing on the headless platform): the set once the new game is in play
// and the hero stands, and the pause menu just opened.
struct PlaySights {
  std::function<void(WholeGameRun&)> atTheSet;
  std::function<void(WholeGameRun&)> paused;
};

// The play-through on a run started with `kPlayCommandLine` on the sample
// with its front end and the crate's hot spot; `debugText` tells what the
// platform's debug output holds, for a failure's message.
void PlayTheSample(WholeGameRun& run, const std::function<std::string()>& debugText,
                   const PlaySights& sights) {
  WholeGamePlayer player(run);
  const auto play = [&](const std::function<void()>& steps) {
    ASSERT_EQ(QyFatalTextOf(steps), "") << debugText();
  };

  // The logos: a key after the legal notice's first second ends it; the
  // logo movie plays out into the main menu.
  play([&] {
    player.WaitFor("the legal notice's first second",
                   [&] { return run.Game().GetLogoManager()->GetItemAge() > 1.1f; });
    ASSERT_TRUE(run.TapKey(platform::hid::kSpace));
    player.WaitFor("the main menu after the logos",
                   [&] { return run.Game().GetState() == ZOR_APP_STATE_FRONT_END; });
  });
  ASSERT_EQ(run.Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ASSERT_EQ(run.Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_MAIN);

  // New game: the sample's chapter starts at its set.
  // The loading screen the front end showed for the new game fades out
  // once the set is loaded: its veil must not stay over the set.
  play([&] {
    ASSERT_TRUE(run.ClickControl(SampleInstallBuilder::kMainMenuNewGame));
    player.WaitUntilTheSetIsShown();
  });
  ASSERT_EQ(run.Game().GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_FALSE(run.Game().GetLoadingScreen()->IsShown())
      << "fade " << run.Game().GetLoadingScreen()->GetFade();

  // The hero walks while the up arrow is held, once the game takes input,
  // at his character's walking speed, and stops where the key is let go.
  play([&] {
    player.WaitFor("the game to take input", [&] {
      return run.Game().FindPlayerObject() && run.Game().GetInputLockCountdown() == 0.0f;
    });
  });
  ASSERT_NE(run.Game().FindPlayerObject(), nullptr);
  if (sights.atTheSet) {
    ASSERT_NO_FATAL_FAILURE(sights.atTheSet(run));
  }
  const XQVector3 before = HeroAt(run);
  const auto walkedFrom = [&](const XQVector3& from) {
    const XQVector3 at = HeroAt(run);
    return std::hypot(at.x - from.x, at.z - from.z);
  };
  // The pace is measured once the hero is under way (the game brings him
  // to his walking speed within a few centimetres), over a metre of his
  // path, against the time the passes' clock moved meanwhile.
  const float walkingSpeed = HeroWalkingSpeed(run);
  constexpr float kUnderWay = 0.2f;
  constexpr float kMeasuredPath = 1.0f;
  float path = 0.0f;
  double seconds = 0.0;
  XQVector3 letGo;
  play([&] {
    run.SetKey(platform::hid::kUp, true);
    ASSERT_TRUE(player.WaitFor("the hero to get under way", [&] { return walkedFrom(before) > kUnderWay; }));
    XQVector3 last = HeroAt(run);
    const double from = PassesClockSeconds();
    ASSERT_TRUE(player.WaitFor("the hero to walk a metre", [&] {
      const XQVector3 at = HeroAt(run);
      path += std::hypot(at.x - last.x, at.z - last.z);
      last = at;
      return path >= kMeasuredPath;
    }));
    seconds = PassesClockSeconds() - from;
    letGo = HeroAt(run);
    run.SetKey(platform::hid::kUp, false);
    player.WaitUntilTheHeroStands();
  });
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_GT(seconds, 0.0) << "the passes' clock did not move";
  EXPECT_NEAR(path / seconds, walkingSpeed, walkingSpeed * 0.05f)
      << path << " m in " << seconds << " s on the passes' clock";
  // Let go, he stops where he was, but for the short coast of his damped
  // speed (about a tenth of a second's walk; a fifth is the most allowed).
  const XQVector3 walked = HeroAt(run);
  EXPECT_LT(std::hypot(walked.x - letGo.x, walked.z - letGo.z), walkingSpeed * 0.2f)
      << "from (" << letGo.x << ", " << letGo.z << ") to (" << walked.x << ", " << walked.z << ")";
  EXPECT_NEAR(walked.y, before.y, 1e-3f) << "on the floor";

  // The action menu on the crate: a right click opens it with the crate's
  // actions, a click on its second row (talk) sends the hero there (from
  // where the keys left it, on the crate's own floor), and the chapter's
  // script notes the action.
  play([&] {
    player.RightClickTheHotSpot();
    ASSERT_TRUE(run.Game().GetLogic()->GetPointInteractMap()->IsMenuOpen());
    player.ClickActionMenuRow(1);
    player.WaitFor("the chapter's script to note the action", [&] { return HotSpotAction() != 0; });
    player.WaitUntilTheHeroStands();
  });
  EXPECT_EQ(HotSpotAction(), SampleInstallBuilder::kHotSpotActions[1]);
  EXPECT_FALSE(run.Game().GetLogic()->GetPointInteractMap()->IsMenuOpen());

  const XQVector3 saved = HeroAt(run);

  // Paused, saved into a new slot, then out to the main menu.
  play([&] { player.Pause(); });
  if (sights.paused) {
    ASSERT_NO_FATAL_FAILURE(sights.paused(run));
  }
  play([&] {
    player.ChooseFirstRow(SampleInstallBuilder::kPauseSave, SampleInstallBuilder::kSaveListControl);
    player.WaitFor("the save",
                   [&] { return run.Game().GetFrontEndManager()->GetLoadSave()->GetSaves().size() == 1; });
    ASSERT_TRUE(run.ClickControl(SampleInstallBuilder::kPauseQuitToMain));
    player.WaitFor("the main menu", [&] {
      return run.Game().GetState() == ZOR_APP_STATE_FRONT_END &&
             run.Game().GetFrontEndManager()->GetMode() == ZOR_FE_MODE_MAIN;
    });
  });
  ASSERT_EQ(run.Game().GetFrontEndManager()->GetLoadSave()->GetSaves().size(), 1u);
  ASSERT_EQ(run.Game().GetState(), ZOR_APP_STATE_FRONT_END);
  ASSERT_EQ(run.Game().GetFrontEndManager()->GetMode(), ZOR_FE_MODE_MAIN);

  // The main menu's load page: the save's row brings the game back where
  // it was saved.
  play([&] {
    player.ChooseFirstRow(SampleInstallBuilder::kMainMenuLoad, SampleInstallBuilder::kLoadListControl);
    player.WaitUntilTheSetIsShown();
  });
  ASSERT_EQ(run.Game().GetState(), ZOR_APP_STATE_IN_GAME);
  EXPECT_NEAR(HeroAt(run).x, saved.x, 1e-3f);
  EXPECT_NEAR(HeroAt(run).z, saved.z, 1e-3f);

  // Quit from play: the pause menu's "Quit" ends the run half a second
  // later, through the program's own shutdown.
  play([&] {
    player.Pause();
    ASSERT_TRUE(run.ClickControl(SampleInstallBuilder::kPauseQuit));
    player.WaitFor("the program to end its run", [&] { return !run.IsRunning(); });
  });
  EXPECT_FALSE(run.IsRunning());
  ASSERT_NE(QyApp::Find(), nullptr);
  EXPECT_EQ(QyApp::Find()->GetRunState(), QY_RUNSTATE_FINISHED);
  EXPECT_FALSE(QyApp::Find()->HasStartFailed());
}

class CalvornWholeGamePlayTest : public WholeGameTest {};

TEST_F(CalvornWholeGamePlayTest, TheSampleIsPlayedFromTheLogosToTheQuitByMouseAndKeys) {
  TempDirectory documents;
  desktop.setDocumentsFolder(documents.File("Documents"));
  sample.AddFrontEnd().AddHotSpot();
  ASSERT_EQ(QyFatalTextOf([&] { StartSample(kPlayCommandLine); }), "") << desktop.debugText();
  PlayTheSample(*run, [&] { return desktop.debugText(); }, {});
}

// The colour of a pixel of a picture read back, as 0xRRGGBB.
std::uint32_t ColourAt(const platform::GpuPicture& picture, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (static_cast<std::size_t>(y) * picture.width + x) * 4;
  return picture.bgra[i] | (picture.bgra[i + 1] << 8) | (picture.bgra[i + 2] << 16);
}

// Whether `colour` is drawn within `radius` pixels of where the current
// camera shows the world point (x, y, z).
bool IsDrawnNear(const platform::GpuPicture& picture, float x, float y, float z, std::uint32_t colour,
                 int radius = 8) {
  float screenX = 0.0f;
  float screenY = 0.0f;
  const QyWindowManager* windows = QyWindowManager::Find();
  if (!windows || !WholeGameRun::ProjectToScreen(x, y, z, screenX, screenY)) return false;
  const int middleX =
      static_cast<int>(screenX / windows->GetVirtualScreenWidth() * static_cast<float>(picture.width));
  const int middleY =
      static_cast<int>(screenY / windows->GetVirtualScreenHeight() * static_cast<float>(picture.height));
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const int px = middleX + dx;
      const int py = middleY + dy;
      if (px < 0 || py < 0 || px >= static_cast<int>(picture.width) || py >= static_cast<int>(picture.height))
        continue;
      if (ColourAt(picture, static_cast<std::uint32_t>(px), static_cast<std::uint32_t>(py)) == colour)
        return true;
    }
  }
  return false;
}

const SampleInstallBuilder::Placed& PlacedCard(const char* name) {
  for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced) {
    if (std::string(placed.name) == name) return placed;
  }
  return SampleInstallBuilder::kPlaced[0];
}

// The play-through on the OpenGL device: the same steps by the same mouse
// and keys, and the frames drawn on the way looked at where the headless
// run only reads the game's state.
class CalvornWholeGamePlayGlTest : public WholeGameGlTest {
 protected:
  // The frame drawn last; kept as a picture in the test's folder when a
  // look at it fails.
  platform::GpuPicture Frame() {
    platform::GpuPicture picture;
    EXPECT_EQ(desktop->gpu().ReadBackBuffer(picture), platform::GpuResult::Ok);
    return picture;
  }
  void KeepWhenFailed(const platform::GpuPicture& picture, const char* name) {
    if (HasFailure() && picture.width > 0)
      WritePng((output / name).string(), picture.width, picture.height, picture.bgra);
  }
};

TEST_F(CalvornWholeGamePlayGlTest, TheSampleIsPlayedOnOpenGlAndTheSetAndThePauseMenuAreDrawn) {
  // Without antialiasing, which would blend the cards' edges into colours
  // of no material (a first run would pick it).
  platform::FileSettingsStore settings(platform::FileSettingsStore::LocateFromEnvironment());
  ASSERT_TRUE(
      settings.Save(platform::SettingsRoot::User, WindowedVideoSettingsWithoutAntialiasing(1024, 768)));
  // The saved game goes into a documents folder of the test's own.
  const char* documentsVariable = std::getenv("XDG_DOCUMENTS_DIR");
  const std::optional<std::string> previousDocuments =
      documentsVariable ? std::optional<std::string>(documentsVariable) : std::nullopt;
  ::setenv("XDG_DOCUMENTS_DIR", folder.File("Documents").c_str(), 1);

  SampleInstallBuilder installation;
  installation.AddFrontEnd().AddHotSpot();
  const SampleInstallBuilder::Placed& hero = PlacedCard(SampleInstallBuilder::kPlayer);
  const SampleInstallBuilder::Placed& crate = PlacedCard(SampleInstallBuilder::kHotSpot);
  PlaySights sights;
  // The set drawn after the new game: the hero's card and the crate's, each
  // in its colour where the set's camera shows its middle.
  sights.atTheSet = [&](WholeGameRun& run) {
    const platform::GpuPicture frame = Frame();
    const XQVector3 at = HeroAt(run);
    constexpr float kMiddle = SampleInstallBuilder::kCardHeight / 2;
    EXPECT_TRUE(IsDrawnNear(frame, at.x, at.y + kMiddle, at.z, hero.colour)) << "the hero";
    EXPECT_TRUE(IsDrawnNear(frame, crate.at[0], crate.at[1] + kMiddle, crate.at[2], crate.colour))
        << "the crate";
    KeepWhenFailed(frame, "CalvornWholeGamePlay_set.png");
  };
  // The pause menu drawn over black: the set is no longer drawn behind it,
  // and the menus' one picture, the English title, is drawn in its own size.
  sights.paused = [&](WholeGameRun&) {
    const platform::GpuPicture frame = Frame();
    std::size_t black = 0;
    std::size_t set = 0;
    std::uint32_t left = frame.width, top = frame.height, right = 0, bottom = 0;
    for (std::uint32_t y = 0; y < frame.height; ++y) {
      for (std::uint32_t x = 0; x < frame.width; ++x) {
        const std::uint32_t colour = ColourAt(frame, x, y);
        if (colour == 0) {
          ++black;
          continue;
        }
        if (colour == hero.colour || colour == crate.colour || colour == SampleInstallBuilder::kFloorColour)
          ++set;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
    EXPECT_GT(black, static_cast<std::size_t>(frame.width) * frame.height / 2);
    EXPECT_EQ(set, 0u) << "the set is drawn behind the menu";
    ASSERT_LT(left, right) << "nothing is drawn";
    EXPECT_EQ(right - left, SampleInstallBuilder::TitleImageWidth(0)) << "from " << left;
    EXPECT_EQ(bottom - top, 16u) << "from " << top;
    KeepWhenFailed(frame, "CalvornWholeGamePlay_pause.png");
  };
  EXPECT_EQ(Run(
                installation,
                [&](WholeGameRun& run) {
                  PlayTheSample(
                      run, [] { return std::string("(the debug output is in the program's log)"); }, sights);
                },
                kPlayCommandLine),
            "");

  if (previousDocuments) {
    ::setenv("XDG_DOCUMENTS_DIR", previousDocuments->c_str(), 1);
  } else {
    ::unsetenv("XDG_DOCUMENTS_DIR");
  }
}

}  // namespace
