// The real program played on the sample under an X server of the test's
// own (Xvfb), on OpenGL through GLX, by real X input (XTest): the logos
// skipped by a key, the main menu, a new game clicked. The program runs on
// the real clock: every wait polls the screen with a time limit, and each
// step is checked on a picture of the screen, kept in the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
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
// The menus' controls, as the sample lays them out: the main menu's "New
// game" and "Load" buttons, the pause menu's "Save", "Quit to main menu"
// and "Quit", the saves' lists (the first row's middle `kFirstRowMiddle`
// below their top) and the menus' title.
constexpr Area kNewGame = {400, 300, 200, 24};
constexpr Area kMainMenuLoad = {400, 340, 200, 24};
constexpr Area kPauseSave = {750, 300, 200, 24};
constexpr Area kPauseQuitToMain = {750, 460, 200, 24};
constexpr Area kPauseQuit = {750, 500, 200, 24};
constexpr Area kSaveLoadList = {100, 100, 600, 500};
constexpr int kFirstRowMiddle = 50;
constexpr Area kFirstRow = {100, 100, 600, 100};
constexpr Area kTitle = {404, 24, 56, 40};

// The colours the sample's set shows: its cards', its floor's and the
// black around them.
constexpr std::uint32_t kHero = SampleInstallBuilder::kPlaced[0].colour;
constexpr std::uint32_t kCrate = SampleInstallBuilder::kPlaced[1].colour;
bool IsAColourOfTheSet(std::uint32_t rgb) {
  if (rgb == 0 || rgb == SampleInstallBuilder::kFloorColour) return true;
  for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced)
    if (rgb == placed.colour) return true;
  return false;
}

// The action menu: a square drawn around the point clicked, its
// background's pixels in colours of its own; its second icon (talk, the
// crate's second ranked action) right of the middle and above.
constexpr int kMenuSize = SampleInstallBuilder::kInteractMenuSize;
constexpr int kMenuShown = kMenuSize * kMenuSize / 4;
struct Offset {
  int x;
  int y;
};
constexpr Offset kTalkIcon = {40, -23};

// A picture of the window's client area.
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
  // The middle of a card of the set's colour `rgb` in the window; false
  // when it does not show.
  bool CardAt(std::uint32_t rgb, float& x, float& y) const {
    if (picture.Count(left, top, kWidth, kHeight, rgb) < 20) return false;
    if (!picture.Centre(left, top, kWidth, kHeight, rgb, x, y)) return false;
    x -= static_cast<float>(left);
    y -= static_cast<float>(top);
    return true;
  }
  // Whether the card shows at least `distance` pixels away from (x, y).
  bool CardMovedFrom(std::uint32_t rgb, float x, float y, float distance) const {
    float atX = 0.0f;
    float atY = 0.0f;
    return CardAt(rgb, atX, atY) && std::hypot(atX - x, atY - y) >= distance;
  }
  // The set in its materials' own colours: each card, and the floor.
  bool ShowsTheSet() const {
    for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced)
      if (picture.Count(left, top, kWidth, kHeight, placed.colour) < 20) return false;
    return picture.Count(left, top, kWidth, kHeight, SampleInstallBuilder::kFloorColour) > 0;
  }
};

// What a menu drew over the set: the box around the pixels of `now` that
// differ from `before` in none of the set's colours, and their count.
int DrawnOver(const Window& before, const Window& now, Area& box) {
  int count = 0;
  int left = kWidth;
  int top = kHeight;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t rgb = now.At(x, y);
      if (rgb == before.At(x, y) || IsAColourOfTheSet(rgb)) continue;
      ++count;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  box = count ? Area{left, top, right - left + 1, bottom - top + 1} : Area{0, 0, 0, 0};
  return count;
}

TEST(CalvornWholeGameXTest, TheProgramIsPlayedUnderAnXServerByRealKeysAndClicks) {
  TempDirectory folder;
  const std::filesystem::path output = std::filesystem::current_path();
  ASSERT_GT(SampleInstallBuilder().AddFrontEnd().AddHotSpot().WriteTo(folder.Path()), 0);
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
      "CALVORN_DATA=" + folder.Path(),
      "XDG_STATE_HOME=" + folder.File("state"),
      "XDG_CONFIG_HOME=" + config,
      "XDG_CONFIG_DIRS=" + folder.File("machine"),
      "XDG_DOCUMENTS_DIR=" + folder.File("documents"),
      std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + CALVORN_LSAN_SUPPRESSIONS};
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
  // The user clicks with mouse button `button` (1 left, 3 right) at (x, y)
  // of the client area: the mouse rests there a moment, the button goes
  // down and up, each held for a few frames.
  const auto click = [&](int atX, int atY, unsigned button) {
    x.MoveMouse(screen.left + atX, screen.top + atY);
    std::this_thread::sleep_for(milliseconds(400));
    x.SetButton(button, true);
    std::this_thread::sleep_for(milliseconds(300));
    x.SetButton(button, false);
  };
  // The user clicks the middle of a button.
  const auto clickButton = [&](const Area& area) {
    click(area.x + area.width / 2, area.y + area.height / 2, 1);
  };
  // Pictures until the card of colour `rgb` stands still (the same place on
  // two pictures a quarter of a second apart), at most ten seconds.
  // Still means unmoved over a whole second of pictures: on a busy machine
  // the program may draw no new frame between two pictures taken close
  // together while the card is still on its way.
  const auto waitForStill = [&](const char* step, std::uint32_t rgb) {
    float lastX = -1000.0f;
    float lastY = -1000.0f;
    auto stillSince = std::chrono::steady_clock::now();
    return waitFor(
        step,
        [&](const Window& w) {
          float atX = 0.0f;
          float atY = 0.0f;
          if (!w.CardAt(rgb, atX, atY)) return false;
          const auto now = std::chrono::steady_clock::now();
          if (std::hypot(atX - lastX, atY - lastY) >= 0.5f) stillSince = now;
          lastX = atX;
          lastY = atY;
          if (now - stillSince >= seconds(1)) return true;
          std::this_thread::sleep_for(milliseconds(150));
          return false;
        },
        seconds(15));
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
  clickButton(kNewGame);
  ASSERT_TRUE(waitFor(
      "4_new_game", [&](const Window& w) { return w.Lit(kNewGame) == 0; }, seconds(20)))
      << story();
  // Once the set is loaded it shows in its materials' own colours, the
  // loading screen's veil gone from over it, and it stays so.
  const auto setShown = [&](const Window& w) { return w.ShowsTheSet(); };
  ASSERT_TRUE(waitFor("5_set", setShown, seconds(20))) << story();
  std::this_thread::sleep_for(milliseconds(1500));
  EXPECT_TRUE(waitFor("6_set_stays", setShown, milliseconds(0))) << story();

  // The hero walks while the up arrow is held: its card leaves its place
  // on the screen, and stops when the key is let go.
  float heroX = 0.0f;
  float heroY = 0.0f;
  ASSERT_TRUE(screen.CardAt(kHero, heroX, heroY));
  ASSERT_TRUE(holdKeyUntil(
      "7_walked", XvfbSession::kKeyUp,
      [&](const Window& w) { return w.CardMovedFrom(kHero, heroX, heroY, 12.0f) && w.ShowsTheSet(); },
      seconds(10)))
      << story();
  ASSERT_TRUE(waitForStill("8_walk_stopped", kHero)) << story();

  // The action menu: a right click on the crate's card opens it there, over
  // the set; a click on its second icon (talk: right of the middle and
  // above, at the menu's scale) closes it and sends the hero to the crate.
  float crateX = 0.0f;
  float crateY = 0.0f;
  ASSERT_TRUE(screen.CardAt(kCrate, crateX, crateY));
  ASSERT_TRUE(screen.CardAt(kHero, heroX, heroY));
  const float heroToCrate = std::hypot(heroX - crateX, heroY - crateY);
  const Window beforeTheMenu = screen;
  Area menu{};
  click(static_cast<int>(crateX), static_cast<int>(crateY), 3);
  ASSERT_TRUE(waitFor(
      "9_action_menu", [&](const Window& w) { return DrawnOver(beforeTheMenu, w, menu) > kMenuShown; },
      seconds(10)))
      << story();
  const float scaleX = static_cast<float>(menu.width) / kMenuSize;
  const float scaleY = static_cast<float>(menu.height) / kMenuSize;
  click(menu.x + menu.width / 2 + static_cast<int>(kTalkIcon.x * scaleX),
        menu.y + menu.height / 2 + static_cast<int>(kTalkIcon.y * scaleY), 1);
  ASSERT_TRUE(waitFor(
      "10_action_chosen",
      [&](const Window& w) {
        float atX = 0.0f;
        float atY = 0.0f;
        Area drawn{};
        return DrawnOver(beforeTheMenu, w, drawn) < kMenuShown / 8 && w.CardAt(kHero, atX, atY) &&
               std::hypot(atX - crateX, atY - crateY) < heroToCrate - 10.0f;
      },
      seconds(10)))
      << story();
  ASSERT_TRUE(waitForStill("11_at_the_crate", kHero)) << story();
  float savedX = 0.0f;
  float savedY = 0.0f;
  ASSERT_TRUE(screen.CardAt(kHero, savedX, savedY));

  // The pause menu: the player switches to another window and back. It
  // shows on black without the set, the menus' title over it, and without
  // the main menu's "New game".
  const auto pauseShown = [&](const Window& w) {
    return noCardShown(w) && w.BlackShare() > 0.95 && w.Lit(kTitle) > 0 && w.Lit(kNewGame) == 0;
  };
  const auto pause = [&](const char* step) {
    x.Focus(x.OtherWindow());
    std::this_thread::sleep_for(milliseconds(500));
    x.Focus(window);
    return waitFor(step, pauseShown, seconds(10));
  };
  ASSERT_TRUE(pause("12_paused")) << story();

  // Saved into a new slot: the pause menu's "Save" shows the saves' list,
  // whose first row saves into a new slot; a save's file appears in the
  // user's documents.
  const auto savedFiles = [&] {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.File("documents"), error))
      if (entry.is_regular_file()) ++count;
    return count;
  };
  ASSERT_EQ(savedFiles(), 0);
  clickButton(kPauseSave);
  std::this_thread::sleep_for(milliseconds(500));  // the page fades in
  ASSERT_TRUE(waitFor("13_save_list", pauseShown, seconds(5))) << story();
  click(kSaveLoadList.x + kSaveLoadList.width / 2, kSaveLoadList.y + kFirstRowMiddle, 1);
  const Clock::time_point saving = Clock::now();
  while (savedFiles() == 0 && Clock::now() - saving < seconds(10))
    std::this_thread::sleep_for(milliseconds(100));
  ASSERT_GT(savedFiles(), 0) << story();
  EXPECT_TRUE(waitFor("14_saved", pauseShown, seconds(5))) << story();

  // Quit to the main menu, and the save loaded from the main menu's "Load":
  // the set shows again with the hero where it was saved.
  clickButton(kPauseQuitToMain);
  ASSERT_TRUE(waitFor("15_main_menu_again", mainMenuShown, seconds(20))) << story();
  // The load list's page shows over the main menu, its first row the save
  // (its picture of the set and its texts).
  clickButton(kMainMenuLoad);
  ASSERT_TRUE(waitFor(
      "16_load_list",
      [&](const Window& w) { return w.Lit(kFirstRow) > 100 && w.Lit(kNewGame) > 0 && w.BlackShare() > 0.9; },
      seconds(10)))
      << story();
  click(kSaveLoadList.x + kSaveLoadList.width / 2, kSaveLoadList.y + kFirstRowMiddle, 1);
  ASSERT_TRUE(waitFor(
      "17_loaded",
      [&](const Window& w) {
        float atX = 0.0f;
        float atY = 0.0f;
        return w.ShowsTheSet() && w.CardAt(kHero, atX, atY) && std::hypot(atX - savedX, atY - savedY) < 3.0f;
      },
      seconds(30)))
      << story();

  // Quit from play: the pause menu's "Quit" ends the program.
  std::this_thread::sleep_for(milliseconds(1500));
  ASSERT_TRUE(pause("18_paused_again")) << story();
  clickButton(kPauseQuit);
  const ChildProgramOutcome outcome = game.Wait(seconds(20));
  EXPECT_TRUE(outcome.ended) << story();
  EXPECT_EQ(outcome.status, 0) << story();
  EXPECT_EQ(outcome.terminal, "");

  // The program ran through it all without an error on its log or anything
  // on its terminal.
  std::istringstream lines(ReadWholeFile(log));
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("error"), std::string::npos) << line;
  }
  EXPECT_EQ(XvfbSession::ErrorCount(), 0) << x.DescribeWindows();
}

}  // namespace
