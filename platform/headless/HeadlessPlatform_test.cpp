/*
 * Drives the headless platform as a user and a program would, then compares the window messages,
 * their order and the recorded effects with exact expected lists. A scripted action is only
 * queued; it turns into messages when Peek or WaitForInput takes it in, and Dispatch hands those
 * to the recorder's window procedure, which logs them and runs a handler set with On. Tests
 * therefore script first, pump next and check last. Most start from an open, focused, painted
 * window with empty logs, so a list holds just what the test caused. Time is simulated, so waits
 * and presents are checked to the nanosecond.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include "platform/GpuDevice.h"
#include "platform/HidUsages.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessGpuDevice.h"
#include "tests/support/PlatformMessageRecorder.h"

using namespace platform;

namespace {

using hid::kA, hid::kEscape, hid::kF10, hid::kF4, hid::kReturn, hid::kS;
using hid::kLeftAlt, hid::kLeftCtrl, hid::kLeftShift, hid::kRightCtrl;

// A 1024x768 client area, as the default frame metrics (4, caption 19) give it.
constexpr Rect kWindowRect{100, 50, 100 + 1024 + 8, 50 + 768 + 19 + 8};

class HeadlessPlatformTest : public ::testing::Test {
 protected:
  // The class has to exist before a window can be made from it. A fatal failure here makes the
  // test framework skip the test body, so no test runs without its class.
  void SetUp() override { ASSERT_TRUE(platform_.windows().RegisterClass(recorder_.MakeClass("TestClass"))); }

  // Returns null when the platform or the WM_CREATE handler refuses the window. The window is
  // still hidden and without focus, which lets a test watch what the first Show sends.
  std::unique_ptr<Window> Create(uint32_t style = WS_OVERLAPPEDWINDOW) {
    return platform_.windows().CreateWindow(WindowCreateParams{"TestClass", "Test", style, kWindowRect});
  }

  // Gives a window that is shown, focused and already painted. Both logs are cleared last, so the
  // creation, activation and first paint don't turn up in the lists a test compares.
  std::unique_ptr<Window> Open() {
    std::unique_ptr<Window> window = Create();
    window->Show(ShowCommand::Show);
    window->Update();
    recorder_.Clear();
    platform_.ClearRecords();
    return window;
  }

  // Runs the queue dry the way a program's pump does; true when WM_QUIT came.
  bool Pump(int* quitCode = nullptr) {
    Message message;
    // Passing true removes the message from the queue. A WM_PAINT still comes back until its
    // window has been painted, so a handler that never paints would keep this loop from ending.
    while (platform_.queue().Peek(message, true)) {
      // WM_QUIT belongs to no window, so it ends the loop here and is not dispatched. Its wParam
      // carries the code given to PostQuit.
      if (message.id == WM_QUIT) {
        if (quitCode) *quitCode = static_cast<int>(message.wParam);
        return true;
      }
      platform_.queue().Translate(message);
      platform_.queue().Dispatch(message);
    }
    // The queue ran empty without a WM_QUIT, and quitCode is left as the caller set it.
    return false;
  }

  HeadlessPlatform platform_;
  PlatformMessageRecorder recorder_;
};

TEST_F(HeadlessPlatformTest, ShowingAWindowSizesMovesActivatesAndPaintsIt) {
  std::unique_ptr<Window> window = Create();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_CREATE}));
  EXPECT_FALSE(window->IsVisible());
  EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(window->WindowRect(), kWindowRect);

  window->Show(ShowCommand::Show);
  window->Update();
  // Show sends the size, position, activation and focus messages directly, and Update the paint,
  // so the whole list is there without a single Peek. WM_ERASEBKGND follows WM_PAINT because the
  // background is erased while the paint is being handled.
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_CREATE, WM_SIZE, WM_MOVE, WM_ACTIVATEAPP, WM_SETFOCUS,
                                                    WM_PAINT, WM_ERASEBKGND}));
  const auto size = recorder_.Only(WM_SIZE).at(0);
  EXPECT_EQ(size.wParam, SIZE_RESTORED);
  EXPECT_EQ(LowWord(size.lParam), 1024);
  EXPECT_EQ(HighWord(size.lParam), 768);
  const auto move = recorder_.Only(WM_MOVE).at(0);
  // WM_MOVE reports the origin of the client area, not of the frame: 100 plus the 4 pixel border
  // gives 104 across, and 50 plus the caption's 19 and the border's 4 gives 73 down.
  EXPECT_EQ(SignedLowWord(move.lParam), 104);
  EXPECT_EQ(SignedHighWord(move.lParam), 50 + 19 + 4);
  EXPECT_EQ(recorder_.Only(WM_ACTIVATEAPP).at(0).wParam, 1u);
  EXPECT_TRUE(window->HasFocus());
  ASSERT_EQ(platform_.fills().size(), 1u);
  EXPECT_EQ(platform_.fills()[0].window, window.get());
  EXPECT_EQ(platform_.fills()[0].rect, (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(platform_.fills()[0].brush, StockBrush::Black);

  // Painted: nothing is left in the queue, and showing again changes nothing.
  recorder_.Clear();
  Message message;
  EXPECT_FALSE(platform_.queue().Peek(message, true));
  window->Show(ShowCommand::Show);
  window->Update();
  // The ids passed to Ids are left out of its result. The empty list therefore says that the
  // second Show sent no size, move, activation or focus message either.
  EXPECT_EQ(recorder_.Ids({WM_PAINT, WM_ERASEBKGND}), std::vector<uint32_t>{});
}

TEST_F(HeadlessPlatformTest, ClassesAndCreationRefuseWhatCannotBeMade) {
  EXPECT_FALSE(platform_.windows().RegisterClass(recorder_.MakeClass("TestClass")));  // already there
  EXPECT_FALSE(platform_.windows().RegisterClass(recorder_.MakeClass("")));
  // The class has a name but no window procedure, so there would be nothing to receive its
  // messages and registration is refused.
  WindowClass noProcedure;
  noProcedure.name = "NoProcedure";
  EXPECT_FALSE(platform_.windows().RegisterClass(noProcedure));

  EXPECT_EQ(
      platform_.windows().CreateWindow(WindowCreateParams{"Unknown", "x", WS_OVERLAPPEDWINDOW, kWindowRect}),
      nullptr);
  platform_.SetWindowCreationFails(true);
  EXPECT_EQ(Create(), nullptr);
  platform_.SetWindowCreationFails(false);

  // Returning -1 from WM_CREATE vetoes the window. The procedure still gets WM_DESTROY, so it can
  // undo what it did during creation, and the caller gets null.
  recorder_.On(WM_CREATE, [](Window&, uintptr_t, intptr_t) -> intptr_t { return -1; });
  EXPECT_EQ(Create(), nullptr);
  // The recorder has not been cleared since the test began. The single WM_CREATE thus also shows
  // that the unknown class and the forced failure were refused before the procedure was called.
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_CREATE, WM_DESTROY}));
  EXPECT_TRUE(platform_.liveWindows().empty());
}

// One key script with the exact messages it must give. The messages are compared as whole tuples,
// so a wrong flag bit fails the case as surely as a wrong key.
struct KeyCase {
  const char* name;
  std::vector<std::pair<Scancode, bool>> keys;                      // (scancode, down)
  std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>> expected;  // (id, virtual key, lParam)
};

// Builds the lParam of a first key press: a repeat count of 1 in the low word and the scan code
// from bit 16 up. Scan(0x1E) gives 0x1E0001.
constexpr intptr_t Scan(int code) {
  return 1 | (static_cast<intptr_t>(code) << 16);
}
// A release carries both bits: the key was down before the message, and it is now going up.
constexpr intptr_t kUp = KF_REPEAT_BIT | KF_UP_BIT;

TEST_F(HeadlessPlatformTest, KeysBecomeKeyMessagesWithVirtualKeysAndFlags) {
  // The flags follow the keys held at each step. Pressing Alt counts itself as down, while its
  // release no longer does. A repeated press sets the repeat bit but leaves the count at 1. With
  // Ctrl held as well, Alt gives ordinary WM_KEYDOWN messages without the Alt flag. Left and right
  // Ctrl share a virtual key and a scan code, and the extended bit alone tells them apart.
  const KeyCase cases[] = {
      {"plain key",
       {{kA, true}, {kA, false}},
       {{WM_KEYDOWN, 'A', Scan(0x1E)}, {WM_KEYUP, 'A', Scan(0x1E) | kUp}}},
      {"held key repeats",
       {{kA, true}, {kA, true}, {kA, false}},
       {{WM_KEYDOWN, 'A', Scan(0x1E)},
        {WM_KEYDOWN, 'A', Scan(0x1E) | KF_REPEAT_BIT},
        {WM_KEYUP, 'A', Scan(0x1E) | kUp}}},
      {"escape", {{kEscape, true}}, {{WM_KEYDOWN, VK_ESCAPE, Scan(0x01)}}},
      {"F10 is a system key",
       {{kF10, true}, {kF10, false}},
       {{WM_SYSKEYDOWN, VK_F10, Scan(0x44)}, {WM_SYSKEYUP, VK_F10, Scan(0x44) | kUp}}},
      {"Alt alone",
       {{kLeftAlt, true}, {kLeftAlt, false}},
       {{WM_SYSKEYDOWN, VK_MENU, Scan(0x38) | KF_ALTDOWN_BIT}, {WM_SYSKEYUP, VK_MENU, Scan(0x38) | kUp}}},
      {"Alt+Return",
       {{kLeftAlt, true}, {kReturn, true}, {kReturn, false}, {kLeftAlt, false}},
       {{WM_SYSKEYDOWN, VK_MENU, Scan(0x38) | KF_ALTDOWN_BIT},
        {WM_SYSKEYDOWN, VK_RETURN, Scan(0x1C) | KF_ALTDOWN_BIT},
        {WM_SYSKEYUP, VK_RETURN, Scan(0x1C) | KF_ALTDOWN_BIT | kUp},
        {WM_SYSKEYUP, VK_MENU, Scan(0x38) | kUp}}},
      {"Ctrl+Alt is an ordinary chord",
       {{kLeftCtrl, true}, {kLeftAlt, true}, {kA, true}},
       {{WM_KEYDOWN, VK_CONTROL, Scan(0x1D)},
        {WM_KEYDOWN, VK_MENU, Scan(0x38)},
        {WM_KEYDOWN, 'A', Scan(0x1E)}}},
      {"right Ctrl is extended",
       {{kRightCtrl, true}},
       {{WM_KEYDOWN, VK_CONTROL, Scan(0x1D) | KF_EXTENDED_BIT}}},
      {"Shift+A",
       {{kLeftShift, true}, {kA, true}},
       {{WM_KEYDOWN, VK_SHIFT, Scan(0x2A)}, {WM_KEYDOWN, 'A', Scan(0x1E)}}},
      {"keys without a virtual key are dropped", {{0, true}, {300, true}, {1000, true}}, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases end with keys still held, such as Escape or Ctrl+Alt+A. A new platform for
    // each case keeps them from altering the flags of the next one.
    HeadlessPlatform platform;
    PlatformMessageRecorder recorder;
    ASSERT_TRUE(platform.windows().RegisterClass(recorder.MakeClass("Keys")));
    auto window =
        platform.windows().CreateWindow(WindowCreateParams{"Keys", "k", WS_OVERLAPPEDWINDOW, kWindowRect});
    window->Show(ShowCommand::Show);
    window->Update();
    recorder.Clear();
    // The whole script is queued before the first Peek. In the Alt+Return case Return's release
    // must still carry the Alt flag although Alt's own release is already queued, so key state has
    // to advance event by event and not jump to the end.
    for (const auto& [scancode, down] : c.keys)
      down ? platform.PressKey(scancode) : platform.ReleaseKey(scancode);
    Message message;
    std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>> got;
    while (platform.queue().Peek(message, true)) {
      EXPECT_EQ(message.window, window.get());
      // Translate reports true for key messages of all four kinds, releases and system keys
      // included.
      EXPECT_TRUE(platform.queue().Translate(message));
      got.emplace_back(message.id, message.wParam, message.lParam);
      platform.queue().Dispatch(message);
    }
    EXPECT_EQ(got, c.expected);
    // Equal counts also show that the default handling of F10 and of a lone Alt sent no further
    // message to the procedure.
    EXPECT_EQ(recorder.messages().size(), c.expected.size());  // each reached the procedure
  }
}

// Keys typed while no window has the focus are dropped, not saved up. The recorder isn't cleared
// in between, so the single WM_KEYDOWN at the end proves that the first tap was not delivered
// late.
TEST_F(HeadlessPlatformTest, KeysGoToTheFocusWindowAndNowhereWithoutFocus) {
  auto window = Open();
  platform_.SwitchAway();
  platform_.TapKey(kA);
  EXPECT_FALSE(Pump());
  EXPECT_TRUE(recorder_.Only(WM_KEYDOWN).empty());

  platform_.SwitchTo(*window);
  platform_.TapKey(kA);
  Pump();
  EXPECT_EQ(recorder_.Only(WM_KEYDOWN).size(), 1u);
}

TEST_F(HeadlessPlatformTest, ScriptedKeysThroughThePlatformInterfaceAreTypedKeys) {
  auto window = Open();
  // Goes through the base interface on purpose, since a program that holds just a Platform gets
  // its scripted keys this way.
  Platform& platform = platform_;
  ScriptedKeys* keys = platform.scriptedKeys();
  ASSERT_NE(keys, nullptr);
  keys->TapKey(kEscape);
  keys->PressKey(kA);
  EXPECT_TRUE(recorder_.Only(WM_KEYDOWN).empty());  // not before the queue takes them in
  Pump();
  const auto downs = recorder_.Only(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].wParam, VK_ESCAPE);
  EXPECT_EQ(downs[1].wParam, uintptr_t{'A'});
  // The one release so far is Escape's, from TapKey; A is still held down. The log keeps growing,
  // so A's release later makes it two.
  ASSERT_EQ(recorder_.Only(WM_KEYUP).size(), 1u);
  keys->ReleaseKey(kA);
  Pump();
  EXPECT_EQ(recorder_.Only(WM_KEYUP).size(), 2u);
  EXPECT_EQ(recorder_.Only(WM_KEYUP)[1].wParam, uintptr_t{'A'});
}

TEST_F(HeadlessPlatformTest, CloseButtonAsksBySysCommandThenDefaultClosesAndDestroys) {
  auto window = Open();
  // The handler stands in for the default WM_DESTROY handling and posts the quit code, which is
  // how the pump comes to return true with 7.
  recorder_.On(WM_DESTROY, [this](Window&, uintptr_t, intptr_t) -> intptr_t {
    platform_.queue().PostQuit(7);
    return 0;
  });
  platform_.ClickCloseButton(*window);
  int code = -1;
  EXPECT_TRUE(Pump(&code));
  EXPECT_EQ(code, 7);
  // Each step runs inside the one before: the default procedure answers WM_SYSCOMMAND with
  // WM_CLOSE, and WM_CLOSE by destroying the window.
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(recorder_.Only(WM_SYSCOMMAND).at(0).wParam, SC_CLOSE);
  // The Window object outlives the desktop window it stood for. It can still be called, but it
  // reports itself dead until its owner releases it.
  EXPECT_FALSE(window->IsAlive());
  EXPECT_FALSE(window->HasFocus());
  EXPECT_TRUE(platform_.liveWindows().empty());

  // Nothing more reaches a destroyed window; destroying again does nothing.
  recorder_.Clear();
  window->Destroy();
  // For a dead window Post reports false and Send returns 0, and neither reaches the procedure.
  EXPECT_FALSE(platform_.queue().Post(*window, WM_USER, 0, 0));
  EXPECT_EQ(window->Send(WM_USER, 0, 0), 0);
  EXPECT_TRUE(recorder_.messages().empty());
}

TEST_F(HeadlessPlatformTest, RefusedCloseRequestKeepsTheWindow) {
  auto window = Open();
  // Returning 0 without calling DefaultProcedure stops the chain at its first link, so no WM_CLOSE
  // follows and the window stays.
  recorder_.On(WM_SYSCOMMAND, [](Window&, uintptr_t, intptr_t) -> intptr_t { return 0; });
  platform_.ClickCloseButton(*window);
  EXPECT_FALSE(Pump());
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_SYSCOMMAND}));
  EXPECT_TRUE(window->IsAlive());
}

TEST_F(HeadlessPlatformTest, AltF4AsksToCloseLikeTheCloseButton) {
  auto window = Open();
  platform_.PressKey(kLeftAlt);
  platform_.PressKey(kF4);
  Pump();
  // The first two messages are Alt and F4 going down. The close request comes out of the default
  // handling of the second, so a procedure that keeps that message to itself would also keep the
  // window open.
  EXPECT_EQ(recorder_.Ids(),
            (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(window->IsAlive());
}

TEST_F(HeadlessPlatformTest, MinimiseAndRestoreSendSizeAndMoveTheActivation) {
  auto window = Open();
  platform_.MinimiseByUser(*window);
  platform_.MinimiseByUser(*window);  // the desktop may report it twice
  Pump();
  // Two requests give one set of messages, because the second finds the window already minimised.
  // The size change comes before the loss of activation and focus.
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_SIZE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_EQ(recorder_.Only(WM_SIZE).at(0).wParam, SIZE_MINIMIZED);
  EXPECT_EQ(recorder_.Only(WM_ACTIVATEAPP).at(0).wParam, 0u);
  EXPECT_TRUE(window->IsMinimised());

  // A minimised window is not painted.
  window->Invalidate(true);
  Message message;
  // Passing false looks without taking, and even so no WM_PAINT shows while the window is
  // minimised. It is delivered after the restore below.
  EXPECT_FALSE(platform_.queue().Peek(message, false));

  recorder_.Clear();
  platform_.RestoreByUser(*window);
  Pump();
  // Restoring brings the size first, then activation and focus, and the paint last. There is no
  // WM_MOVE in the list.
  EXPECT_EQ(recorder_.Ids(),
            (std::vector<uint32_t>{WM_SIZE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_PAINT, WM_ERASEBKGND}));
  const auto size = recorder_.Only(WM_SIZE).at(0);
  EXPECT_EQ(size.wParam, SIZE_RESTORED);
  EXPECT_EQ(LowWord(size.lParam), 1024);
  EXPECT_EQ(HighWord(size.lParam), 768);
  EXPECT_FALSE(window->IsMinimised());
  EXPECT_TRUE(window->HasFocus());
}

TEST_F(HeadlessPlatformTest, ClosingWhileMinimisedCanRestoreFirst) {
  auto window = Open();
  window->Show(ShowCommand::Minimise);
  ASSERT_TRUE(window->IsMinimised());
  recorder_.Clear();
  // The window is restored before the default procedure sees the command, so WM_SIZE lands between
  // WM_SYSCOMMAND and WM_CLOSE. Calling DefaultProcedure afterwards is what makes the close go on.
  recorder_.On(WM_SYSCOMMAND, [](Window& w, uintptr_t wParam, intptr_t lParam) -> intptr_t {
    if (w.IsMinimised()) w.Show(ShowCommand::Restore);
    return w.DefaultProcedure(WM_SYSCOMMAND, wParam, lParam);
  });
  platform_.ClickCloseButton(*window);
  Pump();
  // Leaves the activation and focus messages out of the comparison. WM_PAINT is not left out, and
  // none comes: the window is destroyed within the same dispatch, before the queue could offer a
  // paint.
  const std::vector<uint32_t> ids = recorder_.Ids({WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS});
  EXPECT_EQ(ids, (std::vector<uint32_t>{WM_SYSCOMMAND, WM_SIZE, WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(recorder_.Only(WM_SIZE).at(0).wParam, SIZE_RESTORED);
}

// A switch that changes nothing sends nothing, so doubled requests give a single pair of messages.
// In both directions WM_ACTIVATEAPP comes before the focus message, with wParam 0 for leaving and
// 1 for coming back.
TEST_F(HeadlessPlatformTest, SwitchingAwayAndBackSendsActivationAndFocusOnce) {
  auto window = Open();
  platform_.SwitchAway();
  platform_.SwitchAway();
  Pump();
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_EQ(recorder_.Only(WM_ACTIVATEAPP).at(0).wParam, 0u);
  EXPECT_FALSE(window->HasFocus());

  recorder_.Clear();
  platform_.SwitchTo(*window);
  platform_.SwitchTo(*window);
  Pump();
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_ACTIVATEAPP, WM_SETFOCUS}));
  EXPECT_EQ(recorder_.Only(WM_ACTIVATEAPP).at(0).wParam, 1u);
  EXPECT_TRUE(window->HasFocus());
}

TEST_F(HeadlessPlatformTest, PaintComesLastAndRepeatsUntilPainted) {
  auto window = Open();
  // Invalidated first but delivered last: the posted message and even WM_QUIT are taken before the
  // paint, which the queue offers when nothing else is waiting.
  window->Invalidate(false);
  platform_.queue().Post(*window, WM_USER, 1, 2);
  platform_.queue().PostQuit(3);

  Message message;
  ASSERT_TRUE(platform_.queue().Peek(message, false));  // looking does not take it
  EXPECT_EQ(message.id, WM_USER);
  ASSERT_TRUE(platform_.queue().Peek(message, true));
  EXPECT_EQ(message.id, WM_USER);
  EXPECT_EQ(message.wParam, 1u);
  EXPECT_EQ(message.lParam, 2);
  // Taking WM_QUIT doesn't close the queue, and the pending paint can still be fetched afterwards.
  ASSERT_TRUE(platform_.queue().Peek(message, true));
  EXPECT_EQ(message.id, WM_QUIT);
  EXPECT_EQ(message.window, nullptr);
  EXPECT_EQ(message.wParam, 3u);

  // A handler that does not paint gets WM_PAINT again.
  recorder_.On(WM_PAINT, [](Window&, uintptr_t, intptr_t) -> intptr_t { return 0; });
  // The handler never opens a PaintScope, so the invalid area stays and the next Peek offers
  // WM_PAINT again. Two rounds are enough to show the repeat.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(platform_.queue().Peek(message, true));
    EXPECT_EQ(message.id, WM_PAINT);
    EXPECT_EQ(message.window, window.get());
    platform_.queue().Dispatch(message);
  }
  // Replaces the handler above. Opening a PaintScope is what marks the area as painted, so the
  // Peek after this dispatch finds nothing.
  recorder_.On(WM_PAINT, [](Window& w, uintptr_t, intptr_t) -> intptr_t {
    PaintScope paint(w);
    paint.Fill(paint.Client(), StockBrush::White);
    return 0;
  });
  ASSERT_TRUE(platform_.queue().Peek(message, true));
  platform_.queue().Dispatch(message);
  EXPECT_FALSE(platform_.queue().Peek(message, true));
  // Invalidated without erasing: no WM_ERASEBKGND, one white fill.
  EXPECT_TRUE(recorder_.Only(WM_ERASEBKGND).empty());
  ASSERT_EQ(platform_.fills().size(), 1u);
  EXPECT_EQ(platform_.fills()[0].brush, StockBrush::White);
}

TEST(HeadlessPlatformRecordsTest, APlatformThatKeepsNoRecordsStillDoesWhatItIsAsked) {
  // A program running without a display keeps nothing of what it asked, so
  // that a long run does not grow; the device still holds its state.
  HeadlessOptions options;
  options.keepRecords = false;
  HeadlessPlatform platform(options);
  PlatformMessageRecorder recorder;
  ASSERT_TRUE(platform.windows().RegisterClass(recorder.MakeClass("TestClass")));
  recorder.On(WM_PAINT, [](Window& w, uintptr_t, intptr_t) -> intptr_t {
    PaintScope paint(w);
    paint.Fill(paint.Client(), StockBrush::White);
    return 0;
  });
  std::unique_ptr<Window> window = platform.windows().CreateWindow(
      WindowCreateParams{"TestClass", "Test", WS_OVERLAPPEDWINDOW, kWindowRect});
  window->Show(ShowCommand::Show);
  // Runs the WM_PAINT handler, so a fill really is painted; the empty fills() below means that it
  // was not recorded, not that it never happened.
  window->Update();
  platform.debugOutput().Write("a line\n");
  HeadlessGpuDevice& device = platform.recordingGpu();
  device.SetRenderState(GPU_RS_COLORWRITEENABLE, 8);
  EXPECT_TRUE(platform.fills().empty());
  EXPECT_EQ(platform.debugText(), "");
  EXPECT_TRUE(device.calls().empty());
  EXPECT_TRUE(device.memoryDraws().empty());
  // The same calls on a platform that keeps its records are all there.
  HeadlessPlatform recording;
  recording.debugOutput().Write("a line\n");
  recording.recordingGpu().SetRenderState(GPU_RS_COLORWRITEENABLE, 8);
  EXPECT_EQ(recording.debugText(), "a line\n");
  EXPECT_EQ(recording.recordingGpu().CountCalls("SetRenderState"), 1u);
}

TEST(HeadlessPlatformRefreshTest, WithARefreshRateEachPresentWaitsForTheNextRefreshOnTheClock) {
  // 20,000,000 ns, the time between two refreshes at 50 a second.
  constexpr uint64_t kPeriod = 1'000'000'000u / 50;
  HeadlessOptions options;
  options.refreshRate = 50;
  HeadlessPlatform platform(options);
  HeadlessGpuDevice& device = platform.recordingGpu();
  // No device, no picture: nothing waits.
  EXPECT_EQ(device.Present(), GpuResult::Failed);
  EXPECT_EQ(platform.clock().NowNanoseconds(), 0u);
  GpuPresentParameters parameters;
  parameters.backBufferWidth = 4;
  parameters.backBufferHeight = 4;
  ASSERT_EQ(device.Create(GpuVertexProcessing::Hardware, parameters), GpuResult::Ok);

  ASSERT_EQ(device.Present(), GpuResult::Ok);
  EXPECT_EQ(platform.clock().NowNanoseconds(), kPeriod);
  ASSERT_EQ(device.Present(), GpuResult::Ok);
  EXPECT_EQ(platform.clock().NowNanoseconds(), 2 * kPeriod);
  // Time spent drawing counts: the wait ends at the refresh after it, never
  // a whole period later.
  platform.manualClock().Advance(kPeriod / 4);
  ASSERT_EQ(device.Present(), GpuResult::Ok);
  // The clock stood at 40 ms and drawing took 5 ms, so the present waits just 15 ms and ends on
  // the third refresh at 60 ms.
  EXPECT_EQ(platform.clock().NowNanoseconds(), 3 * kPeriod);
  // One nanosecond more than a period: the clock reaches 80,000,001 ns and has just missed the
  // fourth refresh at 80 ms. The present then ends on the fifth, at 100 ms.
  platform.manualClock().Advance(kPeriod + 1);
  ASSERT_EQ(device.Present(), GpuResult::Ok);
  EXPECT_EQ(platform.clock().NowNanoseconds(), 5 * kPeriod);
  // A lost device shows nothing and waits for nothing.
  device.LoseDevice();
  EXPECT_EQ(device.Present(), GpuResult::DeviceLost);
  EXPECT_EQ(platform.clock().NowNanoseconds(), 5 * kPeriod);

  // Without a refresh rate (every test's platform) presents take no time.
  HeadlessPlatform still;
  // The device has to be created here too, since Present fails without one and the clock would
  // stand still for the wrong reason.
  ASSERT_EQ(still.recordingGpu().Create(GpuVertexProcessing::Hardware, parameters), GpuResult::Ok);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(still.recordingGpu().Present(), GpuResult::Ok);
  EXPECT_EQ(still.clock().NowNanoseconds(), 0u);
}

TEST_F(HeadlessPlatformTest, HiddenWindowsAreNotPaintedAndDroppedMessagesGoWithTheirWindow) {
  auto window = Open();
  window->Show(ShowCommand::Hide);
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_ACTIVATEAPP, WM_KILLFOCUS}));  // its activation goes
  recorder_.Clear();
  // Leaves a paint pending on a hidden window and, with the Post that follows, a message in the
  // queue. Neither may come out of the Peek below.
  window->Invalidate(true);
  platform_.queue().Post(*window, WM_USER, 0, 0);
  window.reset();  // released: its queued message goes with it
  Message message;
  EXPECT_FALSE(platform_.queue().Peek(message, true));
  // The missing WM_USER shows that the procedure isn't called for messages still queued when their
  // window is released; WM_DESTROY is the last it hears.
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_DESTROY}));
}

TEST_F(HeadlessPlatformTest, SizingLetsTheProcedureChangeTheRectangle) {
  auto window = Open();
  // The handler keeps the height, as an aspect-keeping handler would.
  recorder_.On(WM_SIZING, [](Window&, uintptr_t edge, intptr_t lParam) -> intptr_t {
    EXPECT_EQ(edge, WMSZ_LEFT);
    // The lParam points at the proposed rectangle itself, so writing through it changes what the
    // window becomes. The bottom ends at 50 + 695 = 745 instead of 845.
    Rect* rect = RectFromLParam(lParam);
    rect->bottom = rect->top + 768 + 19 + 8 - 100;
    return 1;
  });
  // Pulls the left edge from 100 to 0 and leaves the other three alone, which widens the frame
  // from 1032 to 1132 pixels.
  const Rect proposed{0, 50, kWindowRect.right, kWindowRect.bottom};
  platform_.DragEdge(*window, WMSZ_LEFT, proposed);
  Pump();
  EXPECT_EQ(recorder_.Ids({WM_PAINT, WM_ERASEBKGND}), (std::vector<uint32_t>{WM_SIZING, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(window->WindowRect(), (Rect{0, 50, kWindowRect.right, 50 + 768 + 19 + 8 - 100}));
  const auto size = recorder_.Only(WM_SIZE).at(0);
  // The client area is the frame less its borders: 1132 - 8 = 1124 wide and 695 - 19 - 8 = 668
  // high. Its left edge lies at 0 + 4, hence the WM_MOVE, as the origin shifted along with the
  // size.
  EXPECT_EQ(LowWord(size.lParam), kWindowRect.right - 8);
  EXPECT_EQ(HighWord(size.lParam), 668);
  EXPECT_EQ(SignedLowWord(recorder_.Only(WM_MOVE).at(0).lParam), 4);
}

TEST_F(HeadlessPlatformTest, MovingTheWindowReportsTheClientOrigin) {
  auto window = Open();
  platform_.MoveByUser(*window, Point{-20, 10});
  platform_.MoveByUser(*window, Point{-20, 10});
  Pump();
  // The second move goes to the place where the window already is, so it sends no second WM_MOVE.
  ASSERT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_MOVE}));
  // -20 plus the 4 pixel border is -16. It has to be read as a signed word, since the same 16 bits
  // read unsigned would give 65520.
  EXPECT_EQ(SignedLowWord(recorder_.messages()[0].lParam), -16);
  EXPECT_EQ(SignedHighWord(recorder_.messages()[0].lParam), 10 + 4 + 19);
  EXPECT_EQ(window->WindowRect().left, -20);
  EXPECT_EQ(window->ClientRect(), (Rect{0, 0, 1024, 768}));
}

TEST_F(HeadlessPlatformTest, SetCursorNamesTheWindowAndClientHitAndDefaultSetsClassCursor) {
  auto window = Open();
  // Starts without a shape, so the arrow found after the mouse move must have been set by the
  // default handling of WM_SETCURSOR.
  platform_.cursor().SetCursor(CursorShape::None);
  platform_.MoveMouse(*window, Point{5, 5});
  Pump();
  ASSERT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_SETCURSOR}));
  const auto setCursor = recorder_.messages()[0];
  EXPECT_EQ(WindowFromWParam(setCursor.wParam), window.get());
  EXPECT_EQ(LowWord(setCursor.lParam), HTCLIENT);
  // The low word says which part of the window was hit and the high word which mouse message
  // raised the question. That message doesn't appear in the recorded list itself.
  EXPECT_EQ(HighWord(setCursor.lParam), WM_MOUSEMOVE);
  EXPECT_EQ(platform_.cursorShape(), CursorShape::Arrow);

  // A procedure that hides the cursor instead.
  recorder_.On(WM_SETCURSOR, [this](Window&, uintptr_t, intptr_t) -> intptr_t {
    // The default procedure isn't called after this, so it can't put the class cursor back. The
    // display count is untouched: the cursor is invisible for want of a shape.
    platform_.cursor().SetCursor(CursorShape::None);
    return 0;
  });
  platform_.MoveMouse(*window, Point{6, 6});
  Pump();
  EXPECT_FALSE(platform_.cursorVisible());
}

TEST_F(HeadlessPlatformTest, WaitForInputReturnsAtOnceForInputElseMovesTheClockByTheTimeout) {
  auto window = Open();
  const uint64_t start = platform_.clock().NowNanoseconds();
  EXPECT_FALSE(platform_.queue().WaitForInput(10));
  // Nothing was waiting, so the full 10 ms timeout passes on the simulated clock, without any real
  // delay.
  EXPECT_EQ(platform_.clock().NowNanoseconds() - start, 10'000'000u);

  platform_.PressKey(kA);
  EXPECT_TRUE(platform_.queue().WaitForInput(10));
  // Still 10 ms in all: the queued key ended the second wait at once, so that wait added nothing.
  EXPECT_EQ(platform_.clock().NowNanoseconds() - start, 10'000'000u);
  Message message;
  ASSERT_TRUE(platform_.queue().Peek(message, true));
  EXPECT_EQ(message.id, WM_KEYDOWN);
  EXPECT_EQ(message.time, 10u);  // stamped with the tick count
}

TEST_F(HeadlessPlatformTest, AcceleratorsMatchKeyAndExactModifiers) {
  auto window = Open();
  const AcceleratorTable table({Accelerator{FVIRTKEY | FCONTROL, 'S', 42}});
  // Presses the keys in order and offers each message to the table without dispatching it, so a
  // WM_COMMAND in the log can come from nowhere but TranslateAccelerator.
  auto pressAndOffer = [&](const std::vector<Scancode>& keys) {
    for (Scancode key : keys) platform_.PressKey(key);
    bool translated = false;
    Message message;
    while (platform_.queue().Peek(message, true)) {
      // The call stands on the left of the || so that it runs for every message. The other way
      // round, messages after the first match would not be offered.
      translated = platform_.queue().TranslateAccelerator(*window, table, message) || translated;
    }
    for (Scancode key : keys) platform_.ReleaseKey(key);
    // Drains the releases unoffered. Otherwise they would mix with the next chord's messages, and
    // a Ctrl or Shift still held would spoil its modifiers.
    while (platform_.queue().Peek(message, true)) {
    }
    return translated;
  };
  EXPECT_FALSE(pressAndOffer({kS}));
  // The entry asks for Ctrl alone, so Shift held as well makes it miss; extra modifiers are not
  // ignored.
  EXPECT_FALSE(pressAndOffer({kLeftShift, kLeftCtrl, kS}));
  EXPECT_TRUE(pressAndOffer({kLeftCtrl, kS}));
  const auto commands = recorder_.Only(WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(LowWord(static_cast<intptr_t>(commands[0].wParam)), 42);
  // The low word is the command id from the table, and 1 in the high word marks a command that
  // came from an accelerator.
  EXPECT_EQ(HighWord(static_cast<intptr_t>(commands[0].wParam)), 1);
}

TEST_F(HeadlessPlatformTest, ReleasingOrOutlivingWindowsIsSafe) {
  auto window = Open();
  // Releasing a living window destroys it first, so the procedure gets its WM_DESTROY without an
  // explicit Destroy.
  window.reset();
  EXPECT_EQ(recorder_.Ids(), (std::vector<uint32_t>{WM_DESTROY}));

  auto platform = std::make_unique<HeadlessPlatform>();
  PlatformMessageRecorder recorder;
  ASSERT_TRUE(platform->windows().RegisterClass(recorder.MakeClass("Late")));
  auto late =
      platform->windows().CreateWindow(WindowCreateParams{"Late", "l", WS_OVERLAPPEDWINDOW, kWindowRect});
  platform.reset();  // the window outlives its platform: it is dead, and safe to use
  EXPECT_FALSE(late->IsAlive());
  // Calls on a window whose platform is gone do nothing and return 0 where a result is due, so
  // owners need not release windows before the platform.
  late->Show(ShowCommand::Show);
  late->Destroy();
  EXPECT_EQ(late->Send(WM_USER, 0, 0), 0);
}

TEST_F(HeadlessPlatformTest, RecordsWhatTheProgramShowed) {
  auto window = Open();
  // Returns IDOK straight away, as nobody is there to press a button; the box is just recorded.
  EXPECT_EQ(platform_.messageBoxes().Show(window.get(), "text", "caption", MessageBoxIcon::Error), IDOK);
  ASSERT_EQ(platform_.shownMessageBoxes().size(), 1u);
  EXPECT_EQ(platform_.shownMessageBoxes()[0].owner, window.get());
  EXPECT_EQ(platform_.shownMessageBoxes()[0].text, "text");
  EXPECT_EQ(platform_.shownMessageBoxes()[0].caption, "caption");
  EXPECT_EQ(platform_.shownMessageBoxes()[0].icon, MessageBoxIcon::Error);

  EXPECT_EQ(platform_.clipboard().GetText(), std::nullopt);
  // The middle byte is no valid UTF-8 by itself. Getting the same three bytes back shows that the
  // text is kept byte for byte and not converted.
  EXPECT_TRUE(platform_.clipboard().SetText(std::string("a\xE9z", 3)));
  EXPECT_EQ(platform_.clipboardText(), std::string("a\xE9z", 3));
  platform_.SetClipboardFails(true);
  EXPECT_FALSE(platform_.clipboard().SetText("other"));
  // A refused SetText leaves the earlier text in place instead of emptying the clipboard.
  EXPECT_EQ(platform_.clipboard().GetText(), std::string("a\xE9z", 3));

  platform_.debugOutput().Write("one\n");
  platform_.debugOutput().Write("two");
  EXPECT_EQ(platform_.debugText(), "one\ntwo");

  // ShowCursor counts instead of switching: hiding takes the count from 0 to -1, and showing
  // brings it back to 0. The cursor can be seen from 0 upwards.
  EXPECT_EQ(platform_.cursor().ShowCursor(false), -1);
  EXPECT_FALSE(platform_.cursorVisible());
  EXPECT_EQ(platform_.cursor().ShowCursor(true), 0);
  EXPECT_TRUE(platform_.cursorVisible());
  const Rect clip{1, 2, 3, 4};
  platform_.cursor().ClipCursor(&clip);
  EXPECT_EQ(platform_.cursorClip(), clip);
  // Passing null lifts the confinement, which is then reported as no rectangle and not as an empty
  // one.
  platform_.cursor().ClipCursor(nullptr);
  EXPECT_EQ(platform_.cursorClip(), std::nullopt);
}

TEST_F(HeadlessPlatformTest, InstanceLocksAreHeldByNameUntilReleased) {
  InstanceLock first = platform_.instanceLocks().Acquire("AppMutex");
  EXPECT_EQ(first.Result(), LockResult::Acquired);
  EXPECT_TRUE(first.Held());
  InstanceLock second = platform_.instanceLocks().Acquire("AppMutex");
  EXPECT_EQ(second.Result(), LockResult::AlreadyHeld);
  EXPECT_FALSE(second.Held());
  // The returned lock is a temporary and is released at the end of this statement, which is why
  // the list below names AppMutex alone.
  EXPECT_EQ(platform_.instanceLocks().Acquire("OtherMutex").Result(), LockResult::Acquired);
  EXPECT_EQ(platform_.heldLockNames(), std::vector<std::string>{"AppMutex"});

  // Moving hands over the hold without a gap: the name stays in the list, and from here on it is
  // the new object's Release that frees it.
  InstanceLock moved = std::move(first);
  EXPECT_EQ(platform_.heldLockNames(), std::vector<std::string>{"AppMutex"});
  moved.Release();
  EXPECT_TRUE(platform_.heldLockNames().empty());
  EXPECT_EQ(platform_.instanceLocks().Acquire("AppMutex").Result(), LockResult::Acquired);

  platform_.SetInstanceLocksFail(true);
  // The name is free at this point, so Failed means that no lock could be made at all, unlike
  // AlreadyHeld, which says that somebody else has it.
  EXPECT_EQ(platform_.instanceLocks().Acquire("AppMutex").Result(), LockResult::Failed);
}

TEST_F(HeadlessPlatformTest, SharedLocksCountTheirHoldersAndKeepExclusiveOnesOut) {
  InstanceLocks& locks = platform_.instanceLocks();
  InstanceLock first = locks.AcquireShared("Shared");
  InstanceLock second = locks.AcquireShared("Shared");
  EXPECT_EQ(first.Result(), LockResult::Acquired);
  EXPECT_EQ(second.Result(), LockResult::Acquired);
  // A single shared holder is enough to refuse an exclusive lock, and here there are two.
  EXPECT_EQ(locks.Acquire("Shared").Result(), LockResult::AlreadyHeld);
  first.Release();
  // One of the two holders has let go, yet the name stays held. It becomes free with the last
  // Release.
  EXPECT_EQ(platform_.heldLockNames(), std::vector<std::string>{"Shared"});
  second.Release();
  EXPECT_TRUE(platform_.heldLockNames().empty());

  InstanceLock exclusive = locks.Acquire("Shared");
  InstanceLock refused = locks.AcquireShared("Shared");
  EXPECT_EQ(refused.Result(), LockResult::AlreadyHeld);
  EXPECT_FALSE(refused.Held());
  // Releasing a lock that was refused must not free the name, as it belongs to the exclusive
  // holder, and the check below finds it still held.
  refused.Release();
  EXPECT_EQ(platform_.heldLockNames(), std::vector<std::string>{"Shared"});

  platform_.SetInstanceLocksFail(true);
  EXPECT_EQ(locks.AcquireShared("Other").Result(), LockResult::Failed);
}

}  // namespace

TEST(HeadlessPlatformEchoTest, ProgramRunCopiesDebugOutputToStderr) {
  HeadlessOptions options;
  options.echoDebugOutput = true;
  HeadlessPlatform echoing(options);
  testing::internal::CaptureStderr();
  echoing.debugOutput().Write("file.cpp(3): stopped\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "file.cpp(3): stopped\n");
  // The echo is a copy: the text goes to stderr unchanged and is kept in the record as well.
  EXPECT_EQ(echoing.debugText(), "file.cpp(3): stopped\n");

  // With default options stderr stays empty, so output from ordinary tests doesn't clutter the
  // terminal.
  HeadlessPlatform quiet;
  testing::internal::CaptureStderr();
  quiet.debugOutput().Write("kept\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
