#pragma once
// Fixtures of the whole-game tests: the program started in-process on the
// sample installation, in a temporary folder that is the current one while
// the program runs (it finds its files there, as CALVORN_DATA makes it).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HidUsages.h"
#include "platform/Platform.h"
#include "platform/Rect.h"
#include "tests/support/ClockedPlatform.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/WholeGamePlayer.h"
#include "tests/support/WholeGameRun.h"

class ZORApplicationPC;
namespace Gui {
class Gui;
class ZORInteractionMenu;
}  // namespace Gui

/// The command line of a start at the sample's set in a window, without
/// sound unless `withSound`.
std::string WholeGameStartAtTheSet(bool withSound = false);

/// The user's video settings (settings file text) of a windowed start at
/// `width` x `height` without antialiasing, which would blend the edges of
/// the sample's cards into colours of no material (a first run picks it).
std::string WindowedVideoSettingsWithoutAntialiasing(std::uint32_t width, std::uint32_t height);

/// The program on the headless test platform. `sample` is what the starts
/// write; a test adds to it first.
class WholeGameTest : public ::testing::Test {
 protected:
  explicit WholeGameTest(const TestPlatformOptions& options = {});
  ~WholeGameTest() override;
  WholeGameTest(const WholeGameTest&) = delete;
  WholeGameTest& operator=(const WholeGameTest&) = delete;

  /// The starts that follow play the game's sound, which each pass mixes
  /// and records (`WholeGameRun::RecordedSound`, `HeardVoices`); without it
  /// a start passes "-audio=off".
  void HearSound() { hearSound = true; }
  /// Writes `sample` into the folder and starts the program with
  /// `commandLine`; a fatal failure of the test when either fails.
  void StartSample(const std::string& commandLine);
  /// Starts at the sample's set and runs `count` frames; the text of any
  /// fatal report on the way.
  std::string StartAndRun(int count);
  /// Starts the sample with its front end at its set: `count` frames run in
  /// play without a fatal report.
  void StartInPlay(int count);
  /// Runs `count` more frames; a failure of the test, with the platform's
  /// debug output, when one is refused or makes a fatal report.
  void Frames(int count);
  /// Runs frames until `done` holds, at most `limit`; the frames run.
  int FramesUntil(const std::function<bool()>& done, int limit);
  /// Runs frames until `done` holds, for at most a minute on the machine's
  /// clock and 600 frames (`WholeGamePlayer::WaitFor`); false, with a
  /// failure of the test naming `what`, when it did not come.
  bool WaitFor(const char* what, const std::function<bool()>& done);
  /// Runs frames until the set is shown: in play, loaded, the loading
  /// screen gone and the fade at rest (`WholeGamePlayer::WaitUntilTheSetIsShown`).
  void WaitUntilTheSetIsShown();
  /// Whether the menus' layer `name` is shown (`WholeGamePlayer::IsLayerShown`).
  bool IsLayerShown(const char* name);
  /// Runs frames until the hero stands (`WholeGamePlayer::WaitUntilTheHeroStands`).
  void WaitUntilTheHeroStands();
  /// The player switches to another program and back in play (no key opens
  /// the pause menu: the pause input has no key, and the controls page binds
  /// none to it): the game pauses into its menu. The sample needs its front
  /// end.
  void Pause();
  /// In the pause menu, the player opens a list's page with the menu's
  /// button and chooses the list's first row (`kPauseSave` with
  /// `kSaveListControl` saves into a new slot, `kPauseLoad` with
  /// `kLoadListControl` loads the latest save).
  void ChooseFirstRow(const char* button, const char* list);
  /// The player saves into a new slot from the pause menu and goes back
  /// to the game: in play again on return.
  void SaveFromThePauseMenu();
  /// The player loads the latest save from the pause menu: in play again on
  /// return.
  void LoadFromThePauseMenu();
  /// The player drags the knob of the menus' slider `name` from where it
  /// stands to state `state`: pressed on the knob's middle, moved along the
  /// track a step for each state, let go.
  void DragSlider(const char* name, std::int32_t state);
  /// Where the set's camera shows the crate's card (its middle), a place
  /// beside it off the floor, and the floor near (3.1, 0, 5), in pixels of
  /// the window's client area.
  static constexpr platform::Point kOverTheCrate = WholeGamePlayer::kOverTheCrate;
  static constexpr platform::Point kBesideTheCrate = WholeGamePlayer::kBesideTheCrate;
  static constexpr platform::Point kOnTheFloor = WholeGamePlayer::kOnTheFloor;
  /// The mouse moves to (x, y) of the game window's client area; a pass
  /// takes it in.
  void MouseToPixel(platform::Point at);
  /// In play with `AddHotSpot`: once the game takes the mouse, the player
  /// moves it over the crate and right-clicks (the action menu opens).
  void RightClickTheHotSpot();
  /// The sample's action menu control, or null.
  Gui::ZORInteractionMenu* ActionMenu();
  /// With the action menu open, the player clicks its row `index` where
  /// the menu draws its icon.
  void ClickActionMenuRow(std::uint32_t index);
  /// With the sample's `CallRowsOnKeys`: the key the player presses to move
  /// the chapter's script on; starts at the sample's set with the script
  /// calling `rows` and runs `count` frames (the text of any fatal report).
  static constexpr platform::Scancode kStepKey = platform::hid::kK;
  std::string StartWithRows(const std::vector<SampleInstallBuilder::ScriptedRow>& rows, int count);
  /// A global integer variable of the game's scripts.
  static std::int32_t Global(const char* name);
  /// The steps the script has done, and the result of the last row done.
  static std::int32_t RowsDone() { return Global(SampleInstallBuilder::kRowsDoneVariable); }
  static std::int32_t RowResult() { return Global(SampleInstallBuilder::kRowResultVariable); }
  /// The player holds the key down until the chapter's script has taken it
  /// (a logic step may pass a frame by), then lets it go for a frame: the
  /// script calls its next row. 1 when the row was done, 0 while the script
  /// waits in it (or did not take the key).
  int NextRow();
  bool IsStarted() const { return run && run->IsStarted(); }
  ZORApplicationPC& Game() { return run->Game(); }
  Gui::Gui& TheGui();

  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  TempDirectory folder;
  std::filesystem::path previous;
  SampleInstallBuilder sample;
  std::unique_ptr<WholeGameRun> run;
  bool hearSound = false;
};

/// The program on the OpenGL device under SDL (its offscreen driver in CI),
/// on a clock the passes move by a frame each, as on the headless platform:
/// what a test sees does not depend on the machine's load. The test plays
/// the desktop's user, as on the headless platform (SDL's own events are
/// dropped): the run's player helpers act through the scripted keyboard,
/// mouse and focus. Leak checks are off while the platform lives: the
/// driver keeps allocations of its own. Without an OpenGL context the test
/// is skipped, or fails under CALVORN_REQUIRE_GL.
class WholeGameGlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes `installation` into the folder, starts the program in it with
  /// `commandLine` (at the sample's set unless told) and hands `body` the
  /// run; on return the run is taken down and `output` is the current folder
  /// again. The text of any fatal report.
  std::string Run(const SampleInstallBuilder& installation, const std::function<void(WholeGameRun&)>& body,
                  const std::string& commandLine = WholeGameStartAtTheSet());

  /// The current folder at the test's start, where pictures are kept.
  std::filesystem::path output;
  /// The desktop's services on the passes' clock.
  std::unique_ptr<platform::Platform> sdl;
  std::unique_ptr<ClockedPlatform> desktop;
  /// The desktop's user, whom the test plays.
  platform::ScriptedUser* user = nullptr;
  std::optional<platform::CurrentPlatformScope> current;
  TempDirectory folder;
};
