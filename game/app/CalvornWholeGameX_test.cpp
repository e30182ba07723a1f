// The real program played on the sample under an X server of the test's
// own (Xvfb), on OpenGL through GLX, by real X input (XTest): the logos
// skipped by a key, the main menu, a new game clicked. The program runs on
// the real clock: every wait polls the screen with a time limit, and each
// step is checked on a picture of the screen, kept in the build folder.

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/posix/FileSettingsStore.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/PngWriter.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/WholeGameFixture.h"
#include "tests/support/XvfbSession.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The program's window: the sample's menus are laid out on 1024 x 768,
// which the window's client area shows pixel for pixel.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A rectangle of the window's client area.
struct Area {
  int x;
  int y;
  int width;
  int height;
};
// The main menu's "New game" button, as the sample lays it out.
constexpr Area kNewGame = {400, 300, 200, 24};

// A colour of the window's client area.
struct Window {
  XScreenPicture picture;
  int left = 0;
  int top = 0;

  std::uint32_t At(int x, int y) const { return picture.At(left + x, top + y); }
  // Pixels of the area that are not black.
  int Lit(const Area& area) const {
    return area.width * area.height - picture.Count(left + area.x, top + area.y, area.width, area.height, 0);
  }
  double BlackShare() const {
    return static_cast<double>(picture.Count(left, top, kWidth, kHeight, 0)) / (kWidth * kHeight);
  }
};

TEST(CalvornWholeGameXTest, TheProgramIsPlayedUnderAnXServerByRealKeysAndClicks) {
  TempDirectory folder;
  const std::filesystem::path output = std::filesystem::current_path();
  ASSERT_GT(SampleInstallBuilder().AddFrontEnd().WriteTo(folder.Path()), 0);
  // The frames are drawn without antialiasing, which would blend the cards'
  // edges, at the menus' size: the settings file of the test's own folders
  // (the child reads the same).
  const std::string config = folder.File("config");
  std::filesystem::create_directories(config);
  platform::FileSettingsStore settings(platform::FileSettingsStore::Locate(
      config.c_str(), folder.File("machine").c_str(), folder.Path().c_str()));
  ASSERT_TRUE(
      settings.Save(platform::SettingsRoot::User, WindowedVideoSettingsWithoutAntialiasing(kWidth, kHeight)));

  XvfbSession x(CALVORN_XVFB, 1280, 1024, folder.File("xvfb.txt"));
  if (!x.IsOpen() || !x.HasGlx())
    SKIP_OR_FAIL_WITHOUT_GL() << "no X server with GLX: " << (x.IsOpen() ? "no GLX" : x.Failure()) << " "
                              << ReadWholeFile(folder.File("xvfb.txt"));

  const Clock::time_point start = Clock::now();
  const std::string log = folder.File("state/calvorn/calvorn.log");
  std::vector<std::string> environment = {
      "CALVORN_DATA=" + folder.Path(), "XDG_STATE_HOME=" + folder.File("state"), "XDG_CONFIG_HOME=" + config,
      "XDG_CONFIG_DIRS=" + folder.File("machine"), "XDG_DOCUMENTS_DIR=" + folder.File("documents")};
  for (std::string& setting : x.ProgramEnvironment()) environment.push_back(std::move(setting));
  ChildProgram game(CALVORN_PROGRAM, {"-audio=off", "-window"}, environment, folder.File("terminal.txt"));
  ASSERT_GT(game.Pid(), 0);
  const auto story = [&] {
    return "after " + std::to_string(std::chrono::duration<double>(Clock::now() - start).count()) +
           " s\n--- terminal\n" + ReadWholeFile(folder.File("terminal.txt")) + "\n--- log\n" +
           ReadWholeFile(log);
  };

  // The program's window.
  unsigned long window = 0;
  while (!window && game.IsRunning() && Clock::now() - start < seconds(30)) {
    window = x.FindShownWindowOf(game.Pid());
    if (!window) std::this_thread::sleep_for(milliseconds(50));
  }
  ASSERT_NE(window, 0u) << story();
  Window screen;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(x.WindowPlace(window, screen.left, screen.top, width, height));
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);

  // Pictures of the screen until `shows` holds of one, at most `limit`; the
  // last is kept as "CalvornWholeGameX_<step>.png" in the test's folder.
  const auto waitFor = [&](const char* step, const std::function<bool(const Window&)>& shows,
                           milliseconds limit) {
    const Clock::time_point until = Clock::now() + limit;
    bool shown = false;
    do {
      screen.picture = x.Picture();
      shown = shows(screen);
      if (!shown) std::this_thread::sleep_for(milliseconds(100));
    } while (!shown && game.IsRunning() && Clock::now() < until);
    WritePng((output / (std::string("CalvornWholeGameX_") + step + ".png")).string(),
             static_cast<std::uint32_t>(screen.picture.width),
             static_cast<std::uint32_t>(screen.picture.height), screen.picture.bgra);
    std::printf("%s: %s after %.1f s\n", step, shown ? "shown" : "NOT shown",
                std::chrono::duration<double>(Clock::now() - start).count());
    return shown;
  };
  // The user holds a key down until the screen shows `shows` (at most
  // `limit`).
  const auto holdKeyUntil = [&](const char* step, unsigned long key,
                                const std::function<bool(const Window&)>& shows, milliseconds limit) {
    x.SetKey(key, true);
    const bool shown = waitFor(step, shows, limit);
    x.SetKey(key, false);
    return shown;
  };
  // The user clicks the middle of a button: the mouse rests on it a moment,
  // the button goes down and up, each held for a few frames.
  const auto click = [&](const Area& area) {
    x.MoveMouse(screen.left + area.x + area.width / 2, screen.top + area.y + area.height / 2);
    std::this_thread::sleep_for(milliseconds(400));
    x.SetButton(1, true);
    std::this_thread::sleep_for(milliseconds(300));
    x.SetButton(1, false);
  };

  // What the steps show: the menus' texts on black, no card of the set.
  const auto noCardShown = [&](const Window& w) {
    for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced)
      if (w.picture.Count(w.left, w.top, kWidth, kHeight, placed.colour) > 0) return false;
    return true;
  };
  const auto mainMenuShown = [&](const Window& w) {
    return noCardShown(w) && w.Lit(kNewGame) > 0 && w.BlackShare() > 0.95;
  };
  // The logos: the legal notice fills the window; Space held skips it and
  // the logo movie plays out into the main menu, well before the notice's
  // own ten seconds would be over.
  ASSERT_TRUE(waitFor(
      "1_logos", [&](const Window& w) { return w.BlackShare() < 0.5; }, seconds(30)))
      << story();
  EXPECT_TRUE(noCardShown(screen));
  // The window that shows it (the OpenGL device made the program's window
  // afresh) takes the keyboard's focus, as a click on it would under a
  // window manager.
  window = x.FindShownWindowOf(game.Pid());
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(x.WindowPlace(window, screen.left, screen.top, width, height));
  x.Focus(window);
  ASSERT_EQ(XvfbSession::ErrorCount(), 0);
  const Clock::time_point notice = Clock::now();
  std::this_thread::sleep_for(milliseconds(1200));
  ASSERT_TRUE(holdKeyUntil(
      "2_notice_skipped", XvfbSession::kKeySpace, [&](const Window& w) { return w.BlackShare() > 0.5; },
      seconds(15)))
      << story();
  ASSERT_TRUE(waitFor("3_main_menu", mainMenuShown, seconds(20))) << story();
  EXPECT_LT(Clock::now() - notice, seconds(9)) << "the key skipped the notice";

  // New game: the main menu leaves the screen.
  click(kNewGame);
  ASSERT_TRUE(waitFor(
      "4_new_game", [&](const Window& w) { return w.Lit(kNewGame) == 0; }, seconds(20)))
      << story();
  // Once the set is loaded it shows in its materials' own colours, the
  // loading screen's veil gone from over it, and it stays so.
  const auto setShown = [&](const Window& w) {
    for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced)
      if (w.picture.Count(w.left, w.top, kWidth, kHeight, placed.colour) < 20) return false;
    return w.picture.Count(w.left, w.top, kWidth, kHeight, SampleInstallBuilder::kFloorColour) > 0;
  };
  ASSERT_TRUE(waitFor("5_set", setShown, seconds(20))) << story();
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_TRUE(waitFor("6_set_stays", setShown, milliseconds(0))) << story();

  // The program ran through it all without an error on its log or anything
  // on its terminal.
  ASSERT_TRUE(game.IsRunning()) << story();
  const ChildProgramOutcome outcome = game.Wait(milliseconds(0));
  EXPECT_EQ(outcome.terminal, "");
  std::istringstream lines(ReadWholeFile(log));
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("error"), std::string::npos) << line;
  }
  EXPECT_EQ(XvfbSession::ErrorCount(), 0) << x.DescribeWindows();
}

}  // namespace
