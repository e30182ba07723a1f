// The real program played on the sample under an X server of the test's
// own (Xvfb), on OpenGL through GLX, by real X input (XTest): the logos
// skipped by a key, the main menu, a new game clicked, the set played. The
// program runs on the real clock, so the test waits for what it checks: each
// key or button goes down or up only once the program has presented frames
// since the last input (a mark painted into its window's corner, which the
// next frame paints over), and each step waits for the screen to show it, up
// to a minute. Each step's picture of the screen is kept in the build folder
// and named in the failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_set>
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

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// How long a step may take on a loaded machine, and the program's start (a
// sanitizer build starting under load) until it shows its first frames.
constexpr Clock::duration kStepLimit = seconds(60);
constexpr Clock::duration kStartLimit = seconds(180);
// The frames the program presents after an input before the next: the
// first may have been under way as the input came.
constexpr int kFramesPerInput = 3;

// The sample's menus are laid out on 1024 x 768; a window of another size
// shows them stretched to its client area.
constexpr int kLayoutWidth = 1024;
constexpr int kLayoutHeight = 768;

// A rectangle of the window's client area (or of the menus' layout).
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
// The conversation's strip of choices and its subtitles' line; the strip's
// part below that line, where only the choices show, and the line's part
// left of the choices, where only the subtitles show.
constexpr Area kSpeechStrip = {
    SampleInstallBuilder::kSpeechMenuRect[0], SampleInstallBuilder::kSpeechMenuRect[1],
    SampleInstallBuilder::kSpeechMenuRect[2], SampleInstallBuilder::kSpeechMenuRect[3]};
constexpr Area kSubtitle = {48, 680, 600, 24};
constexpr Area kSubtitleBesideTheChoices = {kSubtitle.x, kSubtitle.y, 370, kSubtitle.height};
constexpr Area kChoicesBelowTheSubtitle = {
    kSpeechStrip.x, kSubtitle.y + kSubtitle.height + 2, kSpeechStrip.width,
    kSpeechStrip.y + kSpeechStrip.height - (kSubtitle.y + kSubtitle.height + 2)};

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
// A subtitle's pixels: a short line of the screen font's glyphs.
constexpr int kSubtitleShown = 20;

// A picture of the window's client area.
struct Window {
  XScreenPicture picture;
  int left = 0;
  int top = 0;
  int width = kLayoutWidth;
  int height = kLayoutHeight;

  std::uint32_t At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0xFFFFFFFFu : picture.At(left + x, top + y);
  }
  // An area of the menus' layout as this window shows it.
  Area Laid(const Area& area) const {
    const int x = area.x * width / kLayoutWidth;
    const int y = area.y * height / kLayoutHeight;
    return Area{x, y, (area.x + area.width) * width / kLayoutWidth - x,
                (area.y + area.height) * height / kLayoutHeight - y};
  }
  int Count(const Area& area, std::uint32_t rgb) const {
    const int right = std::min(area.x + area.width, width);
    const int bottom = std::min(area.y + area.height, height);
    const int x = std::max(area.x, 0);
    const int y = std::max(area.y, 0);
    return right <= x || bottom <= y ? 0 : picture.Count(left + x, top + y, right - x, bottom - y, rgb);
  }
  Area Whole() const { return Area{0, 0, width, height}; }
  // Pixels of the area (of the client area) that are not black.
  int Lit(const Area& area) const {
    const int right = std::min(area.x + area.width, width);
    const int bottom = std::min(area.y + area.height, height);
    const int x = std::max(area.x, 0);
    const int y = std::max(area.y, 0);
    return right <= x || bottom <= y ? 0 : (right - x) * (bottom - y) - Count(area, 0);
  }
  // The same for an area of the menus' layout.
  int LitLaid(const Area& area) const { return Lit(Laid(area)); }
  // The mean of the client area's red, green and blue.
  double Brightness() const {
    double sum = 0.0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t rgb = At(x, y);
        sum += ((rgb >> 16) & 0xFFu) + ((rgb >> 8) & 0xFFu) + (rgb & 0xFFu);
      }
    return sum / (3.0 * width * height);
  }
  double BlackShare() const { return static_cast<double>(Count(Whole(), 0)) / (width * height); }
  // The middle of a card of the set's colour `rgb` in the window; false
  // when it does not show.
  bool CardAt(std::uint32_t rgb, float& x, float& y) const {
    if (Count(Whole(), rgb) < 20) return false;
    if (!picture.Centre(left, top, width, height, rgb, x, y)) return false;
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
      if (Count(Whole(), placed.colour) < 20) return false;
    return Count(Whole(), SampleInstallBuilder::kFloorColour) > 0;
  }
  bool SameAs(const Window& other) const {
    return other.width == width && other.height == height && SameIn(other, Whole());
  }
  bool SameIn(const Window& other, const Area& area) const {
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, height); ++y)
      for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, width); ++x)
        if (At(x, y) != other.At(x, y)) return false;
    return true;
  }
};

// What a menu drew over the set: the box around the pixels of `now` that
// differ from `before` in none of the set's colours, and their count; only
// those in `within` when given.
int DrawnOver(const Window& before, const Window& now, Area& box, const Area* within = nullptr) {
  int count = 0;
  int left = now.width;
  int top = now.height;
  int right = -1;
  int bottom = -1;
  const Area whole = within ? *within : now.Whole();
  for (int y = std::max(whole.y, 0); y < std::min(whole.y + whole.height, now.height); ++y) {
    for (int x = std::max(whole.x, 0); x < std::min(whole.x + whole.width, now.width); ++x) {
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

// The colours that `now` draws over `before` within `area` and that
// `before` had nowhere there, leaving out the set's own: what a menu drawn
// there is made of (not the black around the set, which it may darken to).
std::unordered_set<std::uint32_t> ColoursDrawnOver(const Window& before, const Window& now,
                                                   const Area& area) {
  std::unordered_set<std::uint32_t> there;
  std::unordered_set<std::uint32_t> colours;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, now.height); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, now.width); ++x) {
      there.insert(before.At(x, y));
      const std::uint32_t rgb = now.At(x, y);
      if (rgb != before.At(x, y) && !IsAColourOfTheSet(rgb)) colours.insert(rgb);
    }
  }
  std::erase_if(colours, [&](std::uint32_t rgb) { return there.count(rgb) != 0; });
  return colours;
}

// How many pixels within `area` have one of `colours`.
int CountColours(const Window& now, const Area& area, const std::unordered_set<std::uint32_t>& colours) {
  int count = 0;
  for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, now.height); ++y) {
    for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, now.width); ++x)
      count += colours.count(now.At(x, y)) ? 1 : 0;
  }
  return count;
}

// A floor pixel on the way from (fromX, fromY) towards (toX, toY), well
// away from the start: looked for from halfway on, back towards the start,
// a little lower (the cards' middles stand above the floor). False when
// none shows.
bool FloorToward(const Window& w, float fromX, float fromY, float toX, float toY, int& floorX, int& floorY) {
  for (float along = 0.5f; along > 0.1f; along -= 0.05f) {
    const int atX = static_cast<int>(fromX + (toX - fromX) * along);
    const int atY = static_cast<int>(fromY + (toY - fromY) * along) + 40;
    if (w.At(atX, atY) == SampleInstallBuilder::kFloorColour &&
        std::hypot(static_cast<float>(atX) - fromX, static_cast<float>(atY) - fromY) > 60.0f) {
      floorX = atX;
      floorY = atY;
      return true;
    }
  }
  return false;
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program's folders in the test's own: its data (the sample), its
// state (the log), its settings and the user's documents.
std::vector<std::string> ProgramEnvironment(const TempDirectory& folder, const XvfbSession& x) {
  std::vector<std::string> environment = {
      "CALVORN_DATA=" + folder.Path(),
      "XDG_STATE_HOME=" + folder.File("state"),
      "XDG_CONFIG_HOME=" + folder.File("config"),
      "XDG_CONFIG_DIRS=" + folder.File("machine"),
      "XDG_DOCUMENTS_DIR=" + folder.File("documents"),
      std::string("LSAN_OPTIONS=print_suppressions=0:suppressions=") + CALVORN_LSAN_SUPPRESSIONS};
  for (std::string& setting : x.ProgramEnvironment()) environment.push_back(std::move(setting));
  return environment;
}

// The user at the X server playing the program: input that waits for the
// program's frames, and the screen waited on step by step.
class XPlayer {
 public:
  // `limit` bounds each wait for frames and for a card to stand still.
  XPlayer(XvfbSession& x, ChildProgram& game, const TempDirectory& folder, std::string name,
          Clock::duration limit = kStepLimit)
      : m_x(x), m_game(game), m_folder(folder), m_name(std::move(name)), m_limit(limit) {}

  // What the program wrote (its terminal and log) and when.
  std::string Story() const {
    return "after " + std::to_string(SecondsSince(m_start)) + " s\n--- terminal\n" +
           ReadWholeFile(m_folder.File("terminal.txt")) + "\n--- log\n" + ReadWholeFile(Log()) +
           "\n--- windows\n" + m_x.DescribeWindows();
  }
  std::string Log() const { return m_folder.File("state/calvorn/calvorn.log"); }

  // The program's shown window (the OpenGL device makes it afresh: looked
  // for again after the first frames) and its client area on the screen.
  ::testing::AssertionResult FindWindow(Clock::duration limit = kStepLimit) {
    const Clock::time_point until = Clock::now() + limit;
    unsigned long found = 0;
    for (;;) {
      found = m_x.FindShownWindowOf(m_game.Pid());
      if (found || !m_game.IsRunning() || !m_x.WaitForChange(until)) break;
    }
    if (!found || !m_x.WindowPlace(found, screen.left, screen.top, screen.width, screen.height))
      return ::testing::AssertionFailure() << "the program shows no window\n" << Story();
    window = found;
    return ::testing::AssertionSuccess();
  }

  // Pictures of the screen until `shows` holds of one, at most `limit`;
  // the last is kept as "CalvornWholeGameX_<name>_<step>.png".
  ::testing::AssertionResult WaitFor(const std::string& step, const std::function<bool(const Window&)>& shows,
                                     Clock::duration limit = kStepLimit) {
    const Clock::time_point until = Clock::now() + limit;
    bool shown = false;
    for (;;) {
      screen.picture = m_x.Picture();
      shown = shows(screen);
      if (shown || !m_game.IsRunning() || Clock::now() >= until) break;
      m_x.WaitForChange(until);
    }
    const std::string picture = Keep(step);
    std::printf("%s %s: %s after %.1f s\n", m_name.c_str(), step.c_str(), shown ? "shown" : "NOT shown",
                SecondsSince(m_start));
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "step " << step << " not shown (picture: " << picture << ")\n"
                                         << Story();
  }

  // The program presents `count` frames, each after the one before was
  // seen (a mark painted into the window's corner and painted over).
  ::testing::AssertionResult Frames(int count) {
    const Clock::time_point until = Clock::now() + m_limit;
    for (int frame = 0; frame < count; ++frame) {
      if (!m_x.Mark(window)) {
        // The window was made afresh: the new one is marked.
        if (!FindWindow() || !m_x.Mark(window))
          return ::testing::AssertionFailure() << "no window to mark\n" << Story();
      }
      while (m_x.IsMarked(window)) {
        if (!m_game.IsRunning() || Clock::now() >= until) {
          const std::string picture = Keep("no_frame");
          return ::testing::AssertionFailure()
                 << "the program presented no frame (picture: " << picture << ")\n"
                 << Story();
        }
        m_x.WaitForChange(until);
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The user's hands: each input is followed by frames of the program's.
  ::testing::AssertionResult MoveMouse(int x, int y) {
    m_x.MoveMouse(screen.left + x, screen.top + y);
    return Frames(kFramesPerInput);
  }
  ::testing::AssertionResult Button(unsigned button, bool down) {
    m_x.SetButton(button, down);
    return Frames(kFramesPerInput);
  }
  ::testing::AssertionResult Key(unsigned long key, bool down) {
    m_x.SetKey(key, down);
    return Frames(kFramesPerInput);
  }
  // A click with mouse button `button` (1 left, 3 right) at (x, y) of the
  // client area.
  ::testing::AssertionResult Click(int x, int y, unsigned button) {
    if (::testing::AssertionResult moved = MoveMouse(x, y); !moved) return moved;
    if (::testing::AssertionResult pressed = Button(button, true); !pressed) return pressed;
    return Button(button, false);
  }
  // A left click in the middle of a button of the menus' layout.
  ::testing::AssertionResult ClickButton(const Area& area) {
    const Area laid = screen.Laid(area);
    return Click(laid.x + laid.width / 2, laid.y + laid.height / 2, 1);
  }
  // A key held down until the screen shows `shows`.
  ::testing::AssertionResult HoldKeyUntil(const std::string& step, unsigned long key,
                                          const std::function<bool(const Window&)>& shows) {
    if (::testing::AssertionResult pressed = Key(key, true); !pressed) return pressed;
    ::testing::AssertionResult shown = WaitFor(step, shows);
    if (::testing::AssertionResult released = Key(key, false); !released) return released;
    return shown;
  }
  // A key pressed and released again until the screen starts to fade (a
  // page that takes the key only after a while), then pictures until it
  // shows `shows`. No key follows the one that started the fade: the last
  // of `presses`, the times the presses began.
  ::testing::AssertionResult TapKeyUntilItFades(const std::string& step, unsigned long key,
                                                const std::function<bool(const Window&)>& shows,
                                                std::vector<Clock::time_point>& presses) {
    const Clock::time_point until = Clock::now() + kStepLimit;
    for (;;) {
      const bool last = Clock::now() >= until;
      if (::testing::AssertionResult shown = WaitFor(step, shows, Clock::duration::zero()); shown || last)
        return shown;
      const double before = screen.Brightness();
      presses.push_back(Clock::now());
      if (::testing::AssertionResult pressed = Key(key, true); !pressed) return pressed;
      if (::testing::AssertionResult released = Key(key, false); !released) return released;
      if (::testing::AssertionResult drawn = Frames(kFramesPerInput); !drawn) return drawn;
      screen.picture = m_x.Picture();
      if (screen.Brightness() < before * 0.98)
        return WaitFor(step, shows, std::max(Clock::duration::zero(), until - Clock::now()));
    }
  }
  // Pictures until `shows` holds and the screen (or its area `within`) no
  // longer changes over a few frames (a page's fade-in is over).
  ::testing::AssertionResult WaitForSettled(const std::string& step,
                                            const std::function<bool(const Window&)>& shows,
                                            const Area* within = nullptr) {
    const Clock::time_point until = Clock::now() + kStepLimit;
    for (;;) {
      const Clock::duration left = std::max(Clock::duration::zero(), until - Clock::now());
      if (::testing::AssertionResult shown = WaitFor(step, shows, left); !shown) return shown;
      const Window before = screen;
      if (::testing::AssertionResult drawn = Frames(kFramesPerInput); !drawn) return drawn;
      screen.picture = m_x.Picture();
      if (shows(screen) && (within ? screen.SameIn(before, *within) : screen.SameAs(before)))
        return ::testing::AssertionSuccess();
    }
  }
  // Pictures until the card of colour `rgb` stands still: at the same place
  // on two pictures ten frames apart. A program that presents no frames
  // shows no card standing still.
  ::testing::AssertionResult WaitForStill(const std::string& step, std::uint32_t rgb) {
    const Clock::time_point until = Clock::now() + m_limit;
    float lastX = -1000.0f;
    float lastY = -1000.0f;
    for (;;) {
      float atX = 0.0f;
      float atY = 0.0f;
      const Clock::duration left = std::max(Clock::duration::zero(), until - Clock::now());
      if (::testing::AssertionResult shown = WaitFor(
              step, [&](const Window& w) { return w.CardAt(rgb, atX, atY); }, left);
          !shown)
        return shown;
      if (std::hypot(atX - lastX, atY - lastY) < 0.5f) return ::testing::AssertionSuccess();
      if (Clock::now() >= until)
        return ::testing::AssertionFailure() << "step " << step << ": the card never stood still\n"
                                             << Story();
      lastX = atX;
      lastY = atY;
      if (::testing::AssertionResult drawn = Frames(10); !drawn) return drawn;
    }
  }

  // Until `when`, asleep between the screen's changes.
  void WaitUntil(Clock::time_point when) {
    while (Clock::now() < when) m_x.WaitForChange(when);
  }

  // The keyboard's focus to the program's window, or elsewhere; the
  // program presents frames after each change.
  ::testing::AssertionResult FocusTheProgram() {
    m_x.Focus(window);
    return Frames(kFramesPerInput);
  }
  // The same without waiting for frames: the server hands the focus over
  // before any key that follows reaches the window, and the program reads
  // the two in that order.
  void FocusTheProgramAtOnce() { m_x.Focus(window); }
  ::testing::AssertionResult FocusElsewhere() {
    m_x.Focus(m_x.OtherWindow());
    return Frames(kFramesPerInput);
  }

  // Keeps the screen's last picture; its path.
  std::string Keep(const std::string& step) const {
    std::string path =
        (std::filesystem::current_path() / ("CalvornWholeGameX_" + m_name + "_" + step + ".png")).string();
    WritePng(path, static_cast<std::uint32_t>(screen.picture.width),
             static_cast<std::uint32_t>(screen.picture.height), screen.picture.bgra);
    return path;
  }

  // The program ran without an error on its log.
  void ExpectNoErrorLogged() const {
    std::istringstream lines(ReadWholeFile(Log()));
    for (std::string line; std::getline(lines, line);) {
      std::string lower = line;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_EQ(lower.find("error"), std::string::npos) << line;
    }
  }

  // The X errors the test's requests met.
  int ServerErrors() const { return m_x.ErrorCount(); }

  Window screen;
  unsigned long window = 0;

 private:
  XvfbSession& m_x;
  ChildProgram& m_game;
  const TempDirectory& m_folder;
  std::string m_name;
  Clock::duration m_limit;
  Clock::time_point m_start = Clock::now();
};

// What the steps show: the menus' texts on black, no card of the set.
bool NoCardShown(const Window& w) {
  for (const SampleInstallBuilder::Placed& placed : SampleInstallBuilder::kPlaced)
    if (w.Count(w.Whole(), placed.colour) > 0) return false;
  return true;
}
bool MainMenuShown(const Window& w) {
  return NoCardShown(w) && w.LitLaid(kNewGame) > 0 && w.BlackShare() > 0.95;
}
bool NoticeShown(const Window& w) {
  return w.BlackShare() < 0.5;
}
bool SetShown(const Window& w) {
  return w.ShowsTheSet();
}

// The logos: the legal notice fills the window and a key skips it (it takes
// the key only after its first second, so the key is pressed again until
// the notice starts to fade out); then the main menu.
//
// With `checkTheSkip` the key, not the notice's own ten seconds, ended it.
// The first press waits until a second after the notice was first seen,
// and the notice began no later than it was seen: every press comes after
// its first second by construction, so the first press is the one that
// must skip it, and the fade must begin within that press's frames. A
// notice that took no key, or took it only later, would stay under further
// presses until its ten seconds are over; one gone on its own before then
// leaves no press at all. (Only a notice seen some eight seconds after it
// began could end on its own within the first press's frames and pass for
// skipped: when it began, the screen does not tell.)
//
// Without it the presses begin at once: the fade must begin no later than
// the first press made a second after the notice showed, and a notice gone
// before the first press passes (the first-run case checks the window, not
// the notice).
void SkipTheLogosIntoTheMainMenu(XPlayer& player, bool checkTheSkip = true) {
  ASSERT_TRUE(player.WaitFor("1_logos", NoticeShown, kStartLimit));
  const Clock::time_point notice = Clock::now();
  EXPECT_TRUE(NoCardShown(player.screen));
  // The window that shows it (the OpenGL device made the program's window
  // afresh) takes the keyboard's focus, as a click on it would under a
  // window manager. No frames are waited for: on a loaded machine the
  // notice is seen late (the X server draws the program's frames late), and
  // frames here would eat into what is left of its ten seconds before the
  // first press.
  ASSERT_TRUE(player.FindWindow());
  player.FocusTheProgramAtOnce();
  ASSERT_EQ(player.ServerErrors(), 0);
  if (checkTheSkip) player.WaitUntil(notice + seconds(1));
  std::vector<Clock::time_point> presses;
  ASSERT_TRUE(player.TapKeyUntilItFades(
      "2_notice_skipped", XvfbSession::kKeySpace, [](const Window& w) { return w.BlackShare() > 0.5; },
      presses));
  if (checkTheSkip) {
    ASSERT_FALSE(presses.empty()) << "the notice went before any key";
    EXPECT_EQ(presses.size(), 1u) << "the first press, a second after the notice showed, did not skip it: it "
                                     "began to fade only with press "
                                  << presses.size() << ", "
                                  << std::chrono::duration<double>(presses.back() - notice).count()
                                  << " s after it showed";
  } else {
    const auto firstAfterASecond = std::find_if(
        presses.begin(), presses.end(), [&](Clock::time_point at) { return at - notice >= seconds(1); });
    EXPECT_LE(presses.size(), static_cast<std::size_t>(firstAfterASecond - presses.begin()) + 1)
        << "the key skipped the notice: " << presses.size()
        << " presses, the first a second after it showed: " << (firstAfterASecond - presses.begin()) + 1;
  }
  // The logo movie plays out first, on a loaded machine a frame at a time.
  ASSERT_TRUE(player.WaitFor("3_main_menu", MainMenuShown, kStartLimit));
}

// The action menu: a right click on the crate's card opens it there, over
// the set (looked for around the click only: the speaker's face may move
// elsewhere); a click on its second icon (talk: right of the middle and
// above, at the menu's scale) closes it, its colours leaving their place
// (the hero walking in, or the cards' edges smoothed on a first run, are no
// menu), and sends the hero, who stood away from it, to the crate.
void TalkToTheCrate(XPlayer& player) {
  const Window beforeTheMenu = player.screen;
  float crateX = 0.0f;
  float crateY = 0.0f;
  float heroX = 0.0f;
  float heroY = 0.0f;
  ASSERT_TRUE(beforeTheMenu.CardAt(kCrate, crateX, crateY));
  ASSERT_TRUE(beforeTheMenu.CardAt(kHero, heroX, heroY));
  const float heroToCrate = std::hypot(heroX - crateX, heroY - crateY);
  const Area aroundTheCrate{static_cast<int>(crateX) - kMenuSize, static_cast<int>(crateY) - kMenuSize,
                            2 * kMenuSize, 2 * kMenuSize};
  Area menu{};
  std::unordered_set<std::uint32_t> menuColours;
  ASSERT_TRUE(player.Click(static_cast<int>(crateX), static_cast<int>(crateY), 3));
  ASSERT_TRUE(player.WaitFor("9_action_menu", [&](const Window& w) {
    if (DrawnOver(beforeTheMenu, w, menu, &aroundTheCrate) <= kMenuShown) return false;
    menuColours = ColoursDrawnOver(beforeTheMenu, w, menu);
    return true;
  }));
  const float scaleX = static_cast<float>(menu.width) / kMenuSize;
  const float scaleY = static_cast<float>(menu.height) / kMenuSize;
  ASSERT_TRUE(player.Click(menu.x + menu.width / 2 + static_cast<int>(kTalkIcon.x * scaleX),
                           menu.y + menu.height / 2 + static_cast<int>(kTalkIcon.y * scaleY), 1));
  ASSERT_TRUE(player.WaitFor("10_action_chosen", [&](const Window& w) {
    float atX = 0.0f;
    float atY = 0.0f;
    if (CountColours(w, menu, menuColours) >= kMenuShown / 8) return false;
    return w.CardAt(kHero, atX, atY) && std::hypot(atX - crateX, atY - crateY) < heroToCrate - 10.0f;
  }));
}

// The conversation the talk started, as the player sees it: once the
// greeting is said, the speech menu's choices stand in their strip at the
// screen's bottom, in colours of their own over the set (looked for below
// the subtitles' line), the greeting's subtitle gone; a click on the first
// chooses it: the strip leaves and the answer's subtitle shows. The
// conversation is over: a click on the floor, on the way to (awayX,
// awayY), walks the hero there (a conversation holds him where he stands).
void ChooseInTheConversation(XPlayer& player, const Window& beforeTheTalk, float awayX, float awayY) {
  const Window& screen = player.screen;
  const Area strip = screen.Laid(kSpeechStrip);
  const Area choices = screen.Laid(kChoicesBelowTheSubtitle);
  const Area subtitle = screen.Laid(kSubtitleBesideTheChoices);
  const int choicesShown = choices.width * choices.height / 16;
  Area box{};
  Area said{};
  ASSERT_TRUE(player.WaitForSettled(
      "11_choices",
      [&](const Window& w) {
        return DrawnOver(beforeTheTalk, w, box, &choices) > choicesShown &&
               DrawnOver(beforeTheTalk, w, said, &subtitle) == 0;
      },
      &strip));
  const std::unordered_set<std::uint32_t> choiceColours = ColoursDrawnOver(beforeTheTalk, screen, box);
  const int choicesDrawn = CountColours(screen, choices, choiceColours);
  ASSERT_GT(choicesDrawn, choicesShown / 2);
  // The first of the two choices: the strip's left quarter.
  ASSERT_TRUE(player.Click(box.x + box.width / 4, strip.y + strip.height / 2, 1));
  ASSERT_TRUE(player.WaitFor("12_answer", [&](const Window& w) {
    return CountColours(w, choices, choiceColours) < choicesDrawn / 4 &&
           DrawnOver(beforeTheTalk, w, said, &subtitle) > kSubtitleShown;
  }));
  float heroX = 0.0f;
  float heroY = 0.0f;
  ASSERT_TRUE(screen.CardAt(kHero, heroX, heroY));
  int floorX = -1;
  int floorY = -1;
  ASSERT_TRUE(FloorToward(screen, heroX, heroY, awayX, awayY, floorX, floorY))
      << "no floor on the hero's way (picture: " << player.Keep("no_floor") << ")";
  const float heroToFloor =
      std::hypot(static_cast<float>(floorX) - heroX, static_cast<float>(floorY) - heroY);
  ASSERT_TRUE(player.Click(floorX, floorY, 1));
  ASSERT_TRUE(player.WaitFor("13_walked_after_the_talk", [&](const Window& w) {
    float atX = 0.0f;
    float atY = 0.0f;
    return w.CardAt(kHero, atX, atY) && std::hypot(static_cast<float>(floorX) - atX,
                                                   static_cast<float>(floorY) - atY) < heroToFloor - 20.0f;
  }));
}

TEST(CalvornWholeGameXTest, TheProgramIsPlayedUnderAnXServerByRealKeysAndClicks) {
  TempDirectory folder;
  ASSERT_GT(SampleInstallBuilder().AddFrontEnd().AddHotSpot().WriteTo(folder.Path()), 0);
  // The frames are drawn without antialiasing, which would blend the cards'
  // edges, at the menus' size: the settings file of the test's own folders
  // (the child reads the same).
  const std::string config = folder.File("config");
  std::filesystem::create_directories(config);
  platform::FileSettingsStore settings(platform::FileSettingsStore::Locate(
      config.c_str(), folder.File("machine").c_str(), folder.Path().c_str()));
  ASSERT_TRUE(settings.Save(platform::SettingsRoot::User,
                            WindowedVideoSettingsWithoutAntialiasing(kLayoutWidth, kLayoutHeight)));

  XvfbSession x(CALVORN_XVFB, 1280, 1024, folder.File("xvfb.txt"));
  if (!x.IsOpen() || !x.HasGlx())
    SKIP_OR_FAIL_WITHOUT_GL() << "no X server with GLX: " << (x.IsOpen() ? "no GLX" : x.Failure()) << " "
                              << ReadWholeFile(folder.File("xvfb.txt"));

  ChildProgram game(CALVORN_PROGRAM, {"-audio=off", "-window"}, ProgramEnvironment(folder, x),
                    folder.File("terminal.txt"));
  ASSERT_GT(game.Pid(), 0);
  XPlayer player(x, game, folder, "windowed");
  ASSERT_TRUE(player.FindWindow(kStartLimit));
  ASSERT_EQ(player.screen.width, kLayoutWidth);
  ASSERT_EQ(player.screen.height, kLayoutHeight);
  ASSERT_NO_FATAL_FAILURE(SkipTheLogosIntoTheMainMenu(player));
  Window& screen = player.screen;

  // New game: the main menu leaves the screen.
  ASSERT_TRUE(player.ClickButton(kNewGame));
  ASSERT_TRUE(player.WaitFor("4_new_game", [](const Window& w) { return w.LitLaid(kNewGame) == 0; }));
  // Once the set is loaded it shows in its materials' own colours, the
  // loading screen's veil gone from over it, and it stays so.
  ASSERT_TRUE(player.WaitFor("5_set", SetShown));
  ASSERT_TRUE(player.Frames(30));
  EXPECT_TRUE(player.WaitFor("6_set_stays", SetShown, Clock::duration::zero()));

  // The hero walks while the up arrow is held: its card leaves its place
  // on the screen, and stops when the key is let go.
  float heroX = 0.0f;
  float heroY = 0.0f;
  ASSERT_TRUE(screen.CardAt(kHero, heroX, heroY));
  ASSERT_TRUE(player.HoldKeyUntil("7_walked", XvfbSession::kKeyUp, [&](const Window& w) {
    return w.CardMovedFrom(kHero, heroX, heroY, 12.0f) && w.ShowsTheSet();
  }));
  ASSERT_TRUE(player.WaitForStill("8_walk_stopped", kHero));

  ASSERT_NO_FATAL_FAILURE(TalkToTheCrate(player));
  ASSERT_TRUE(player.WaitForStill("11_at_the_crate", kHero));
  float savedX = 0.0f;
  float savedY = 0.0f;
  ASSERT_TRUE(screen.CardAt(kHero, savedX, savedY));

  // The pause menu: the player switches to another window and back. It
  // shows on black without the set, the menus' title over it, and without
  // the main menu's "New game".
  const auto pauseShown = [](const Window& w) {
    return NoCardShown(w) && w.BlackShare() > 0.95 && w.LitLaid(kTitle) > 0 && w.LitLaid(kNewGame) == 0;
  };
  const auto pause = [&](const std::string& step) -> ::testing::AssertionResult {
    if (::testing::AssertionResult away = player.FocusElsewhere(); !away) return away;
    if (::testing::AssertionResult back = player.FocusTheProgram(); !back) return back;
    return player.WaitForSettled(step, pauseShown);
  };
  ASSERT_TRUE(pause("12_paused"));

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
  ASSERT_TRUE(player.ClickButton(kPauseSave));
  // The list's page fades in over the pause menu.
  ASSERT_TRUE(player.WaitForSettled("13_save_list", pauseShown));
  ASSERT_TRUE(player.Click(kSaveLoadList.x + kSaveLoadList.width / 2, kSaveLoadList.y + kFirstRowMiddle, 1));
  // The save is written within a frame; the frames presented after it wake
  // the look at the folder.
  const Clock::time_point saving = Clock::now();
  while (savedFiles() == 0 && game.IsRunning()) {
    if (!x.WaitForChange(saving + kStepLimit)) break;
  }
  ASSERT_GT(savedFiles(), 0) << player.Story();
  EXPECT_TRUE(player.WaitFor("14_saved", pauseShown));

  // Quit to the main menu, and the save loaded from the main menu's "Load":
  // the set shows again with the hero where it was saved.
  ASSERT_TRUE(player.ClickButton(kPauseQuitToMain));
  ASSERT_TRUE(player.WaitForSettled("15_main_menu_again", MainMenuShown));
  // The load list's page shows over the main menu, its first row the save
  // (its picture of the set and its texts).
  ASSERT_TRUE(player.ClickButton(kMainMenuLoad));
  ASSERT_TRUE(player.WaitForSettled("16_load_list", [](const Window& w) {
    return w.LitLaid(kFirstRow) > 100 && w.LitLaid(kNewGame) > 0 && w.BlackShare() > 0.9;
  }));
  ASSERT_TRUE(player.Click(kSaveLoadList.x + kSaveLoadList.width / 2, kSaveLoadList.y + kFirstRowMiddle, 1));
  ASSERT_TRUE(player.WaitFor("17_loaded", [&](const Window& w) {
    float atX = 0.0f;
    float atY = 0.0f;
    return w.ShowsTheSet() && w.CardAt(kHero, atX, atY) && std::hypot(atX - savedX, atY - savedY) < 3.0f;
  }));

  // Quit from play: the pause menu's "Quit" ends the program.
  ASSERT_TRUE(player.Frames(30));
  ASSERT_TRUE(pause("18_paused_again"));
  ASSERT_TRUE(player.ClickButton(kPauseQuit));
  const ChildProgramOutcome outcome = game.Wait(std::chrono::duration_cast<milliseconds>(kStepLimit));
  EXPECT_TRUE(outcome.ended) << player.Story();
  EXPECT_EQ(outcome.status, 0) << player.Story();
  EXPECT_EQ(outcome.terminal, "");

  // The program ran through it all without an error on its log or anything
  // on its terminal.
  player.ExpectNoErrorLogged();
  EXPECT_EQ(x.ErrorCount(), 0) << x.DescribeWindows();
}

// A new player's first run: no settings file yet, so the program starts full
// screen in its default size, which the screen (1280 x 1024, no window
// manager) offers no mode of: the nearest mode replaces it, and the window
// covers the screen with the frames drawn for it, so that what is drawn is
// where it answers the mouse: "New game" clicked where it shows, a right
// click on the crate opens the action menu and its talk icon starts the
// conversation, whose choice is clicked where it shows, and a floor click
// then walks the hero.
TEST(CalvornWholeGameXTest, AFirstRunWithoutSettingsIsPlayedFullScreenOnTheScreensMode) {
  TempDirectory folder;
  ASSERT_GT(SampleInstallBuilder().AddFrontEnd().AddConversation().WriteTo(folder.Path()), 0);
  constexpr int kScreenWidth = 1280;
  constexpr int kScreenHeight = 1024;
  XvfbSession x(CALVORN_XVFB, kScreenWidth, kScreenHeight, folder.File("xvfb.txt"));
  if (!x.IsOpen() || !x.HasGlx())
    SKIP_OR_FAIL_WITHOUT_GL() << "no X server with GLX: " << (x.IsOpen() ? "no GLX" : x.Failure()) << " "
                              << ReadWholeFile(folder.File("xvfb.txt"));

  // Started as a new player starts it, without the window's arguments (the
  // sound off, as in the other case).
  ChildProgram game(CALVORN_PROGRAM, {"-audio=off"}, ProgramEnvironment(folder, x),
                    folder.File("terminal.txt"));
  ASSERT_GT(game.Pid(), 0);
  XPlayer player(x, game, folder, "first_run");
  ASSERT_TRUE(player.FindWindow(kStartLimit));
  // The notice, or the main menu when a test starved by the load missed
  // the notice's ten seconds (the other case checks the notice).
  ASSERT_TRUE(player.WaitFor(
      "1_logos", [](const Window& w) { return NoticeShown(w) || MainMenuShown(w); }, kStartLimit));
  ASSERT_TRUE(player.FindWindow());
  Window& screen = player.screen;
  EXPECT_EQ(screen.left, 0);
  EXPECT_EQ(screen.top, 0);
  EXPECT_EQ(screen.width, kScreenWidth);
  EXPECT_EQ(screen.height, kScreenHeight);
  if (NoticeShown(screen)) {
    ASSERT_NO_FATAL_FAILURE(SkipTheLogosIntoTheMainMenu(player, false));
  } else {
    ASSERT_TRUE(player.FocusTheProgram());
  }

  // "New game" clicked where it is drawn: in its place of the layout,
  // stretched to the screen.
  float newGameX = 0.0f;
  float newGameY = 0.0f;
  const Area laid = screen.Laid(kNewGame);
  int lit = 0;
  double sumX = 0.0;
  double sumY = 0.0;
  for (int y = laid.y; y < laid.y + laid.height; ++y)
    for (int xx = laid.x; xx < laid.x + laid.width; ++xx)
      if (screen.At(xx, y) != 0) {
        ++lit;
        sumX += xx;
        sumY += y;
      }
  ASSERT_GT(lit, 0) << "\"New game\" is not drawn in its place\n" << player.Story();
  newGameX = static_cast<float>(sumX / lit);
  newGameY = static_cast<float>(sumY / lit);
  ASSERT_TRUE(player.Click(static_cast<int>(newGameX), static_cast<int>(newGameY), 1));
  ASSERT_TRUE(player.WaitFor("4_new_game", [](const Window& w) { return w.LitLaid(kNewGame) == 0; }));
  ASSERT_TRUE(player.WaitFor("5_set", SetShown));
  ASSERT_TRUE(player.WaitForStill("6_set_still", kHero));

  // The crate's talk (the hero walks to the crate) starts the
  // conversation, whose first choice is clicked; then a click on the floor,
  // on the way to the fan, walks the hero there.
  float fanX = 0.0f;
  float fanY = 0.0f;
  ASSERT_TRUE(screen.CardAt(SampleInstallBuilder::kPlaced[2].colour, fanX, fanY));
  const Window beforeTheTalk = screen;
  ASSERT_NO_FATAL_FAILURE(TalkToTheCrate(player));
  ASSERT_NO_FATAL_FAILURE(ChooseInTheConversation(player, beforeTheTalk, fanX, fanY));

  game.Wait(milliseconds(0));
  player.ExpectNoErrorLogged();
  EXPECT_EQ(x.ErrorCount(), 0) << x.DescribeWindows();
}

// The looks at the screen fail where nothing answers them. A mark the
// server refuses (a window that takes no drawing) is reported, and the
// context made for it is freed all the same.
TEST(CalvornWholeGameXTest, AMarkTheServerRefusesIsReportedAndLeavesNothingBehind) {
  TempDirectory folder;
  XvfbSession x(CALVORN_XVFB, 64, 64, folder.File("xvfb.txt"));
  if (!x.IsOpen()) SKIP_OR_FAIL_WITHOUT_GL() << "no X server: " << x.Failure();
  EXPECT_FALSE(x.Mark(x.InputOnlyWindow()));
  EXPECT_GT(x.ErrorCount(), 0);
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory was left behind (the leak report above)";
#endif
}

// A card is not taken for standing still while the program presents no
// frames: here a program that never draws, the test's own window standing
// in for its window (white on the screen, like the card looked for).
TEST(CalvornWholeGameXTest, ACardIsNotTakenForStillWhileTheProgramPresentsNoFrames) {
  TempDirectory folder;
  constexpr int kSide = 64;
  XvfbSession x(CALVORN_XVFB, kSide, kSide, folder.File("xvfb.txt"));
  if (!x.IsOpen()) SKIP_OR_FAIL_WITHOUT_GL() << "no X server: " << x.Failure();
  ChildProgram idle("/bin/sleep", {"600"}, {}, folder.File("terminal.txt"));
  ASSERT_GT(idle.Pid(), 0);
  XPlayer player(x, idle, folder, "no_frames", seconds(2));
  player.window = x.OtherWindow();
  player.screen.width = kSide;
  player.screen.height = kSide;
  const ::testing::AssertionResult still = player.WaitForStill("still", 0xFFFFFFu);
  EXPECT_FALSE(still);
  EXPECT_NE(std::string(still.message()).find("presented no frame"), std::string::npos) << still.message();
}

}  // namespace
