/*
 * Drives the window procedure through a real application window on a headless desktop and checks
 * what it leaves behind. Input takes one of two ways: desktop actions such as key presses and
 * focus switches are queued and need `Pump` to reach the procedure, while `window->Send` delivers
 * a message at once and hands back its result. Effects are read from the application state, from
 * the desktop's records and from the log of window manager calls. Since setup and earlier steps
 * write to those records too, tests clear them before the step they measure.
 */
#include "engine/shell/QyWndProc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyScenePause.h"
#include "platform/Message.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "tests/support/ShellFixture.h"

namespace {

using platform::Rect;

// The application's main window, open on the headless desktop.
class QyWndProcTest : public ShellFixture {
 protected:
  // Creating the window produces messages and log entries of its own. They are pumped first and
  // the records cleared after, so that a test sees only what it caused.
  QyWndProcTest() {
    EXPECT_EQ(app.CreateAppWindow(), 1);
    window = app.GetWindow();
    app.PumpMessages();
    log.clear();
    desktop.ClearRecords();
  }
  // Runs before the base fixture is torn down, so the window goes while the application and the
  // desktop still exist.
  ~QyWndProcTest() override { app.DestroyAppWindow(); }

  // Takes in what the desktop reported and dispatches it.
  void Pump() { app.PumpMessages(); }

  // Owned by the application and no longer usable after `DestroyAppWindow`.
  platform::Window* window = nullptr;
};

TEST_F(QyWndProcTest, MainWindowIsCentredWithTheDisplaySizeAsClientArea) {
  EXPECT_EQ(window->Title(), "Calvorn");
  EXPECT_EQ(window->Style(), platform::WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(app.GetRenderWindow(), window);
  EXPECT_EQ(window->ClientRect().Width(), 1024);
  EXPECT_EQ(window->ClientRect().Height(), 768);
  // Headless desktop: 1920 x 1080, sizing frame 4, caption 19, menu bar 19.
  const Rect frame = window->WindowRect();
  // The frame is the client area plus borders: 1024 + 2 * 4 = 1032 wide and 768 + 2 * 4 + 19 = 795
  // high. Half of each is taken from the screen centre (960, 540), and the top moves up by another
  // 19 for the menu bar, which gives 444 and 124.
  EXPECT_EQ(frame.left, 960 - (1032 >> 1));
  EXPECT_EQ(frame.top, 540 - (795 >> 1) - 19);
  EXPECT_TRUE(app.IsActive());
}

// The edges and corners of WM_SIZING on a 4:3 display mode, as client rectangles.
TEST_F(QyWndProcTest, SizingKeepsTheAspectRatioAndTheMinimumSize) {
  // `proposed` is what the drag asks for and `expected` what the procedure makes of it. In the
  // top-right case 300 x 200 first becomes 300 x 225, which is below the minimum, and so 682 x
  // 512: the top moves to 300 - 512 = -212 and the right side to 100 + 682 = 782. The last two
  // cases name no known edge, so even their undersized 200 x 50 client stays.
  struct Case {
    const char* what;
    std::uintptr_t edge;
    Rect proposed;
    Rect expected;
  } cases[] = {
      {"left edge: height from width", platform::WMSZ_LEFT, {100, 100, 900, 200}, {100, 100, 900, 700}},
      {"right edge", platform::WMSZ_RIGHT, {100, 100, 1300, 110}, {100, 100, 1300, 1000}},
      {"top edge: width from height", platform::WMSZ_TOP, {100, 100, 110, 700}, {100, 100, 900, 700}},
      {"bottom edge", platform::WMSZ_BOTTOM, {100, 100, 110, 1000}, {100, 100, 1300, 1000}},
      {"top-left, too wide", platform::WMSZ_TOPLEFT, {100, 100, 1300, 700}, {100, -200, 1300, 700}},
      {"bottom-right, too tall", platform::WMSZ_BOTTOMRIGHT, {100, 100, 700, 1000}, {100, 100, 1300, 1000}},
      {"bottom-left, exact", platform::WMSZ_BOTTOMLEFT, {100, 100, 900, 700}, {100, 100, 900, 700}},
      {"top-right below the minimum", platform::WMSZ_TOPRIGHT, {100, 100, 400, 300}, {100, -212, 782, 300}},
      {"left edge below the minimum: 682 x 512",
       platform::WMSZ_LEFT,
       {100, 100, 600, 200},
       {-82, 100, 600, 612}},
      {"corner with no height", platform::WMSZ_BOTTOMRIGHT, {100, 100, 600, 100}, {100, 100, 782, 612}},
      {"no edge", 0, {100, 100, 300, 150}, {100, 100, 300, 150}},
      {"unknown edge", 9, {100, 100, 300, 150}, {100, 100, 300, 150}},
  };
  windowManager.SetDisplayModeSize(1024, 768);
  // The same insets as the procedure works out, so the table can speak of client rectangles while
  // the message carries the frame.
  const Rect insets = desktop.windows().AdjustWindowRect(Rect{}, window->Style(), false);
  auto frameOf = [&](const Rect& client) {
    return Rect{client.left + insets.left, client.top + insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
  };
  for (const Case& c : cases) {
    Rect rect = frameOf(c.proposed);
    // The procedure changes `rect` through the pointer in `lParam`, so a fresh rectangle is built
    // for each case.
    EXPECT_EQ(window->Send(platform::WM_SIZING, c.edge, platform::LParamFromRect(&rect)), 0) << c.what;
    EXPECT_EQ(rect, frameOf(c.expected)) << c.what;
  }
}

TEST_F(QyWndProcTest, SizingOnAPortraitModeAndWithoutAMode) {
  const Rect insets = desktop.windows().AdjustWindowRect(Rect{}, window->Style(), false);
  auto frameOf = [&](const Rect& client) {
    return Rect{client.left + insets.left, client.top + insets.top, client.right + insets.right,
                client.bottom + insets.bottom};
  };
  windowManager.SetDisplayModeSize(768, 1024);  // aspect below 1: the width is held at 512
  Rect rect = frameOf({100, 100, 110, 200});
  // The bottom edge gives a height of 100 and so a width of 75 at ratio 0.75. Both are too small,
  // so the width becomes 512 and the height 512 / 0.75 = 682, ending at 612 and 782.
  window->Send(platform::WM_SIZING, platform::WMSZ_BOTTOM, platform::LParamFromRect(&rect));
  EXPECT_EQ(rect, frameOf({100, 100, 612, 782}));

  // A display mode of zero width or height leaves the rectangle alone.
  for (auto [width, height] : {std::pair{0u, 768u}, std::pair{1024u, 0u}, std::pair{0u, 0u}}) {
    windowManager.SetDisplayModeSize(width, height);
    // The 200 x 50 client is below the minimum too, which shows that the size limit is skipped
    // along with the ratio.
    Rect unchanged = frameOf({100, 100, 300, 150});
    window->Send(platform::WM_SIZING, platform::WMSZ_LEFT, platform::LParamFromRect(&unchanged));
    EXPECT_EQ(unchanged, frameOf({100, 100, 300, 150}));
  }
}

TEST_F(QyWndProcTest, KeyTableFollowsKeysAndClearsOnFocusLossAndActivation) {
  desktop.PressKey(shell_keys::kA);
  Pump();
  EXPECT_EQ(app.GetKeyState('A'), 1u);
  desktop.ReleaseKey(shell_keys::kA);
  Pump();
  EXPECT_EQ(app.GetKeyState('A'), 0u);

  // A clip is set beforehand so that its release on focus loss can be seen.
  const Rect clip{0, 0, 10, 10};
  desktop.cursor().ClipCursor(&clip);
  // The key is still held when the focus goes, so no release message accounts for the cleared
  // entry.
  desktop.PressKey(shell_keys::kA);
  Pump();
  desktop.SwitchAway();
  Pump();
  EXPECT_EQ(app.GetKeyState('A'), 0u);
  EXPECT_FALSE(desktop.cursorClip().has_value());
  EXPECT_FALSE(app.IsActive());
  EXPECT_EQ(Entries("Window.SetActive"), std::vector<std::string>{"Window.SetActive(0)"});

  // Activation clears the table too, whatever was recorded in between.
  window->Send(platform::WM_KEYDOWN, 'B', 0);
  EXPECT_EQ(app.GetKeyState('B'), 1u);
  desktop.SwitchTo(*window);
  Pump();
  EXPECT_EQ(app.GetKeyState('B'), 0u);
  EXPECT_TRUE(app.IsActive());

  // Code 255 has no entry; nothing outside the table is written.
  window->Send(platform::WM_KEYDOWN, 255, 0);
  window->Send(platform::WM_SYSKEYDOWN, 255, 0);
  EXPECT_EQ(app.GetKeyState(255), 0u);
  // The last real entry stays 0, so code 255 was not written to its neighbour.
  EXPECT_EQ(app.GetKeyState(254), 0u);
}

TEST_F(QyWndProcTest, InactiveApplicationWaitsForInputUnlessPausingIsOff) {
  desktop.SwitchAway();
  Pump();
  ASSERT_FALSE(app.IsActive());
  const std::uint64_t before = desktop.manualClock().NowNanoseconds();
  // The clock is read around a pump with an empty queue, so the difference is the wait alone:
  // 10,000,000 ns.
  Pump();  // nothing arrives: waits 10 ms
  EXPECT_EQ(desktop.manualClock().NowNanoseconds() - before, 10000000u);

  // Switched off before the window is activated again, because the setting is read when an
  // activation message is handled. The next switch away then leaves the application active.
  app.SetPauseWhenInactive(0);
  desktop.SwitchTo(*window);
  Pump();
  desktop.SwitchAway();
  Pump();
  EXPECT_TRUE(app.IsActive());  // stays active
  const std::uint64_t after = desktop.manualClock().NowNanoseconds();
  Pump();
  EXPECT_EQ(desktop.manualClock().NowNanoseconds(), after);  // never waits
}

TEST_F(QyWndProcTest, AltEnterSwitchesBetweenWindowedAndFullScreen) {
  // Full screen is requested only in a mode the display offers.
  QyDisplayModeRecord mode;
  // Matches the 1024 x 768 display size that the window was opened with.
  mode.m_uiWidth = 1024;
  mode.m_uiHeight = 768;
  windowManager.GetDisplayModes().Add(mode);
  // Alt has to be down before Enter is tapped, or Enter arrives as an ordinary key and switches
  // nothing.
  desktop.PressKey(shell_keys::kLeftAlt);
  desktop.TapKey(shell_keys::kReturn);
  desktop.ReleaseKey(shell_keys::kLeftAlt);
  Pump();
  EXPECT_EQ(Entries("Window.PrepareFullScreen").size(), 1u);
  EXPECT_EQ(windowManager.GetRequestedWindowed(), 0u);

  // The procedure chooses the direction by the windowed flag, so the flag is set by hand to make
  // the second Alt+Enter ask for the way back.
  windowManager.SetWindowedFlag(0);
  desktop.PressKey(shell_keys::kLeftAlt);
  desktop.TapKey(shell_keys::kReturn);
  desktop.ReleaseKey(shell_keys::kLeftAlt);
  Pump();
  EXPECT_EQ(Entries("Window.RequestWindowed").size(), 1u);
  EXPECT_EQ(windowManager.GetRequestedWindowed(), 1u);
}

TEST_F(QyWndProcTest, F10AndAltAreSwallowedWhileAltF4StillAsksToClose) {
  // The callback answers 0, which refuses the close, and counts how often it is asked.
  CountingCloseCallback callback(0);
  app.SetMessageCallback(&callback);
  for (std::uintptr_t key : {platform::VK_F10, platform::VK_MENU, platform::VK_CONTROL, platform::VK_LMENU,
                             platform::VK_RMENU, platform::VK_LCONTROL, platform::VK_RCONTROL}) {
    // Result 0 alone could come from the default handling too; the key table shows that swallowed
    // keys are still recorded.
    EXPECT_EQ(window->Send(platform::WM_SYSKEYDOWN, key, 0), 0) << key;
    EXPECT_EQ(app.GetKeyState(static_cast<std::uint32_t>(key)), 1u) << key;
  }
  // SC_KEYMENU is the command by which the keyboard opens the window menu.
  EXPECT_EQ(window->Send(platform::WM_SYSCOMMAND, platform::SC_KEYMENU, 0), 0);

  desktop.PressKey(shell_keys::kLeftAlt);
  desktop.TapKey(shell_keys::kF10);
  // F10 is tapped under the same Alt as F4, so a count of 1 also shows that F10 asks for no close.
  desktop.TapKey(shell_keys::kF4);
  desktop.ReleaseKey(shell_keys::kLeftAlt);
  Pump();
  EXPECT_EQ(callback.asked, 1);  // Alt+F4 is a close request, refused here
  EXPECT_TRUE(window->IsAlive());
}

TEST_F(QyWndProcTest, PaintPresentsOnlyWithAUsableDeviceInWindowedMode) {
  // The first three rows fail one condition each with `ready` true, so their black fill cannot be
  // put down to readiness. The fourth fails on readiness alone and is told apart by its debug
  // text.
  struct Case {
    std::uint32_t windowed;
    std::uint32_t usable;
    std::uint32_t resetPending;
    bool ready;
    const char* debug;
    bool presents;
  } cases[] = {
      {1, 0, 0, true, "WndProc: WM_PAINT (fill).\n", false},
      {1, 1, 1, true, "WndProc: WM_PAINT (fill).\n", false},
      {0, 1, 0, true, "WndProc: WM_PAINT (fill).\n", false},
      {1, 1, 0, false, "WndProc: WM_PAINT (present black).\n", false},
      {1, 1, 0, true, "WndProc: WM_PAINT (present).\n", true},
  };
  for (const Case& c : cases) {
    desktop.ClearRecords();
    log.clear();
    windowManager.SetWindowedFlag(c.windowed);
    windowManager.SetDeviceState(c.usable, c.resetPending, c.ready);
    EXPECT_EQ(window->Send(platform::WM_PAINT, 0, 0), 0);
    EXPECT_EQ(desktop.debugText(), c.debug);
    EXPECT_EQ(Entries("Window.Present").size(), c.presents ? 1u : 0u) << c.debug;
    // Asserted rather than expected, because the lines below read the first fill.
    ASSERT_EQ(desktop.fills().size(), c.presents ? 0u : 1u) << c.debug;
    if (!c.presents) {
      EXPECT_EQ(desktop.fills()[0].brush, platform::StockBrush::Black);
      EXPECT_EQ(desktop.fills()[0].rect, window->ClientRect());
    }
  }
}

TEST_F(QyWndProcTest, CursorIsHiddenOverTheClientAreaOfTheActiveWindow) {
  // The low word is the place under the cursor and the high word the mouse message behind the
  // request.
  const std::intptr_t client = platform::MakeLParam(platform::HTCLIENT, platform::WM_MOUSEMOVE);
  const std::intptr_t caption = platform::MakeLParam(platform::HTCAPTION, platform::WM_MOUSEMOVE);
  EXPECT_EQ(window->Send(platform::WM_SETCURSOR, platform::WParamFromWindow(window), client), 0);
  EXPECT_EQ(desktop.cursorShape(), platform::CursorShape::None);
  // The arrow is put back first, so a cursor wrongly hidden over the caption would show.
  desktop.cursor().SetCursor(platform::CursorShape::Arrow);
  window->Send(platform::WM_SETCURSOR, platform::WParamFromWindow(window), caption);
  EXPECT_EQ(desktop.cursorShape(), platform::CursorShape::Arrow);
}

TEST_F(QyWndProcTest, WindowMessagesThatChangeNothingElse) {
  EXPECT_EQ(window->Send(platform::WM_ERASEBKGND, 0, 0), 1);
  log.clear();
  window->Send(platform::WM_SIZE, platform::SIZE_RESTORED, platform::MakeLParam(800, 600));
  EXPECT_EQ(log, std::vector<std::string>{"Window.OnResize"});
  // The fixture's application is still in the stop state, so the message takes neither the
  // minimise nor the restore branch.
  EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_STOP);  // restoring changes only a minimised state
}

TEST_F(QyWndProcTest, MinimisingPausesTheSceneAndRestoringResumesIt) {
  // The pause flag and the minimised flag outlive the fixture's application object, so they are
  // reset when the test's scope ends, or later tests would start paused.
  struct Unpause {
    ~Unpause() {
      g_scenePaused = 0;
      QyApp::SetMinimised(0);
    }
  } unpause;
  g_scenePaused = 0;
  desktop.MinimiseByUser(*window);
  Pump();
  EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_MINIMISED);
  EXPECT_EQ(g_scenePaused, 1u);
  EXPECT_EQ(QyApp::GetMinimised(), 1u);
  desktop.RestoreByUser(*window);
  Pump();
  EXPECT_EQ(app.GetRunState(), QY_RUNSTATE_RUNNING);
  EXPECT_EQ(g_scenePaused, 0u);
  EXPECT_EQ(QyApp::GetMinimised(), 0u);

  // A pause set while the window shows (the overlay's key) outlasts a resize,
  // but restoring from minimised ends it.
  g_scenePaused = 1;
  window->Send(platform::WM_SIZE, platform::SIZE_RESTORED, platform::MakeLParam(800, 600));
  EXPECT_EQ(g_scenePaused, 1u);
  // Both size changes are queued and one pump handles them in order. Restoring writes 0 whatever
  // the flag held before minimising.
  desktop.MinimiseByUser(*window);
  desktop.RestoreByUser(*window);
  Pump();
  EXPECT_EQ(g_scenePaused, 0u);
}

TEST_F(QyWndProcTest, DestroyingTheWindowPostsTheQuitMessage) {
  // The window is destroyed without pumping, so the quit message is still in the queue to be
  // looked at. The fixture's destructor calls `DestroyAppWindow` a second time.
  app.DestroyAppWindow();
  platform::Message message;
  ASSERT_TRUE(desktop.queue().Peek(message, true));
  EXPECT_EQ(message.id, platform::WM_QUIT);
  // WM_QUIT carries the exit code here, the 0 that the procedure posts on WM_DESTROY.
  EXPECT_EQ(message.wParam, 0u);
}

}  // namespace
