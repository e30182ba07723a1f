/*
 * Drives the SDL platform from both ends: the tests push made-up SDL events or call the platform
 * directly, then compare the window messages, window state and SDL's own state with what is
 * expected. The fixture gives each test a fresh platform and one shown window, whose class comes
 * from the recorder, so dispatched messages can be read back from it. Nothing reaches the recorder
 * from a pushed event until Pump has run the queue. Tests that look at several steps clear the
 * recorder between them, so that each count belongs to one step.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/HidUsages.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessInputDevices.h"
#include "platform/headless/ScriptedUser.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/PlatformMessageRecorder.h"

using namespace platform;

namespace {

// The frame adds 8 to the width and 19 + 8 = 27 to the height, so the outer size is 1032x795. The
// resize test uses the same sums.
constexpr Rect kWindowRect{100, 50, 100 + 1024 + 8, 50 + 768 + 19 + 8};  // a 1024x768 client area

// The real backend on SDL's offscreen video driver: a real SDL window and the
// real SDL event queue, without a display.
class SdlPlatformTest : public ::testing::Test {
 protected:
  // The driver must be chosen before Create starts SDL's video, and the class registered before a
  // window can name it. Showing the window causes messages of its own; they are pumped and cleared
  // here so that a test sees only what it brought about.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform_ = SdlPlatform::Create();
    ASSERT_NE(platform_, nullptr) << SDL_GetError();
    ASSERT_TRUE(platform_->windows().RegisterClass(recorder_.MakeClass("SdlTest")));
    window_ = platform_->windows().CreateWindow(
        WindowCreateParams{"SdlTest", "T\xE9st", WS_OVERLAPPEDWINDOW, kWindowRect});
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    window_->Show(ShowCommand::Show);
    window_->Update();
    Pump();
    recorder_.Clear();
    windowId_ = platform_->SdlWindowId(*window_);
    ASSERT_NE(windowId_, 0u);
  }

  // The window goes first, while the platform that made it still exists.
  void TearDown() override {
    window_.reset();
    platform_.reset();
  }

  // Runs the queue until it is empty (false) or until WM_QUIT comes (true, with the exit code
  // stored if asked for). Messages behind a WM_QUIT stay in the queue.
  bool Pump(int* quitCode = nullptr) {
    Message message;
    while (platform_->queue().Peek(message, true)) {
      if (message.id == WM_QUIT) {
        if (quitCode) *quitCode = static_cast<int>(message.wParam);
        return true;
      }
      platform_->queue().Translate(message);
      platform_->queue().Dispatch(message);
    }
    return false;
  }

  // A pushed event only reports a change: SDL does not itself minimise, resize or close the window
  // for it. The ASSERT leaves this helper alone, so the calling test goes on after a failure.
  void PushWindowEvent(SDL_WindowEventID kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId_;
    event.window.event = static_cast<Uint8>(kind);
    event.window.data1 = data1;
    event.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  // Only the scancode and the modifiers are filled in; the key symbol stays 0. SDL does not work
  // out modifiers from pushed events, so a key held together with Alt must be given KMOD_LALT by
  // the caller.
  void PushKey(bool down, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId_;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }

  std::unique_ptr<SdlPlatform> platform_;
  PlatformMessageRecorder recorder_;
  std::unique_ptr<Window> window_;
  // The id from SetUp. It goes stale when the OpenGL device makes the window afresh, so code after
  // that must ask SdlWindowId again.
  uint32_t windowId_ = 0;
};

TEST_F(SdlPlatformTest, OpensARealWindowWithTheClientSizeAsked) {
  SDL_Window* sdl = SDL_GetWindowFromID(windowId_);
  ASSERT_NE(sdl, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(sdl, &w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  // The title was given in Windows-1252, where 0xE9 is one byte; SDL holds UTF-8, where the same
  // letter is C3 A9.
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "T\xC3\xA9st");
  EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_RESIZABLE, static_cast<Uint32>(SDL_WINDOW_RESIZABLE));
  EXPECT_TRUE(window_->IsVisible());
  EXPECT_TRUE(window_->HasFocus());
  const Size screen = platform_->windows().ScreenSize();
  EXPECT_GT(screen.width, 0);
  EXPECT_GT(screen.height, 0);
  EXPECT_EQ(SdlPlatform::Create(), nullptr);  // one SDL platform at a time
}

TEST_F(SdlPlatformTest, KeyEventsBecomeKeyAndSystemKeyMessages) {
  PushKey(true, SDL_SCANCODE_A);
  PushKey(false, SDL_SCANCODE_A);
  PushKey(true, SDL_SCANCODE_LALT, KMOD_LALT);
  PushKey(true, SDL_SCANCODE_RETURN, KMOD_LALT);
  PushKey(false, SDL_SCANCODE_RETURN, KMOD_LALT);
  // Alt's own release carries no modifier any more, yet it is still expected as WM_SYSKEYUP.
  PushKey(false, SDL_SCANCODE_LALT);
  // F10 counts as a system key even without Alt, while Escape after it is an ordinary one.
  PushKey(true, SDL_SCANCODE_F10);
  PushKey(true, SDL_SCANCODE_ESCAPE);
  Pump();
  const std::vector<uint32_t> keyIds = {WM_KEYDOWN,  WM_KEYUP,    WM_SYSKEYDOWN, WM_SYSKEYDOWN,
                                        WM_SYSKEYUP, WM_SYSKEYUP, WM_SYSKEYDOWN, WM_KEYDOWN};
  std::vector<std::pair<uint32_t, uintptr_t>> got;
  for (const auto& message : recorder_.messages()) {
    // The range also covers the character message ids between the two ends, so a recorded one
    // would show up as an extra entry and fail the comparison.
    if (message.id >= WM_KEYDOWN && message.id <= WM_SYSKEYUP) got.emplace_back(message.id, message.wParam);
  }
  const std::vector<std::pair<uint32_t, uintptr_t>> expected = {
      {WM_KEYDOWN, 'A'},        {WM_KEYUP, 'A'},        {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_RETURN},
      {WM_SYSKEYUP, VK_RETURN}, {WM_SYSKEYUP, VK_MENU}, {WM_SYSKEYDOWN, VK_F10},  {WM_KEYDOWN, VK_ESCAPE}};
  EXPECT_EQ(got, expected);
  const auto keys = recorder_.Only(WM_SYSKEYDOWN);
  // In order: Alt, Return, F10. Index 1 below is therefore Return pressed with Alt held.
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_NE(keys[1].lParam & KF_ALTDOWN_BIT, 0);
  // The scan code is in bits 16 to 23 of lParam. The mask drops the flags above it, such as the
  // Alt bit checked before.
  EXPECT_EQ(HighWord(keys[1].lParam) & 0xFF, 0x1C);  // the Return key's scan code
}

TEST_F(SdlPlatformTest, CloseEventAsksBySysCommandAndDefaultDestroysTheWindow) {
  // Without this handler nothing would post WM_QUIT, and Pump would return false once the queue
  // was empty.
  recorder_.On(WM_DESTROY, [this](Window&, uintptr_t, intptr_t) -> intptr_t {
    platform_->queue().PostQuit(0);
    return 0;
  });
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  // Starts at a value other than 0, so that the 0 checked below must have come from the message.
  int code = -1;
  EXPECT_TRUE(Pump(&code));
  EXPECT_EQ(code, 0);
  // The ids passed here are left out of the list: focus and cursor messages may come along with
  // the closing and are not what is tested.
  const std::vector<uint32_t> closing = recorder_.Ids({WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETCURSOR});
  EXPECT_EQ(closing, (std::vector<uint32_t>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(recorder_.Only(WM_SYSCOMMAND).at(0).wParam, SC_CLOSE);
  // The Window object outlives the window it stood for: window_ still owns it and can be asked,
  // while SDL no longer knows the id.
  EXPECT_FALSE(window_->IsAlive());
  EXPECT_EQ(SDL_GetWindowFromID(windowId_), nullptr);
}

TEST_F(SdlPlatformTest, MinimiseAndRestoreEventsSendSize) {
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Pump();
  ASSERT_EQ(recorder_.Only(WM_SIZE).size(), 1u);
  EXPECT_EQ(recorder_.Only(WM_SIZE)[0].wParam, SIZE_MINIMIZED);
  EXPECT_TRUE(window_->IsMinimised());

  recorder_.Clear();
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Pump();
  ASSERT_EQ(recorder_.Only(WM_SIZE).size(), 1u);
  EXPECT_EQ(recorder_.Only(WM_SIZE)[0].wParam, SIZE_RESTORED);
  // WM_SIZE carries the client width in the low word and the height in the high word; restoring
  // brings back the size from before.
  EXPECT_EQ(LowWord(recorder_.Only(WM_SIZE)[0].lParam), 1024);
  EXPECT_EQ(HighWord(recorder_.Only(WM_SIZE)[0].lParam), 768);
  EXPECT_FALSE(window_->IsMinimised());
}

TEST_F(SdlPlatformTest, FocusEventsSendActivationAndFocus) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_EQ(recorder_.Ids({WM_SETCURSOR}), (std::vector<uint32_t>{WM_ACTIVATEAPP, WM_KILLFOCUS}));
  recorder_.Clear();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_EQ(recorder_.Ids({WM_SETCURSOR}), (std::vector<uint32_t>{WM_ACTIVATEAPP, WM_SETFOCUS}));
  // A wParam of 1 means that the program is becoming active.
  EXPECT_EQ(recorder_.Only(WM_ACTIVATEAPP).at(0).wParam, 1u);
}

TEST_F(SdlPlatformTest, ResizeGoesThroughSizingAndTheWindowTakesTheAnswer) {
  recorder_.On(WM_SIZING, [](Window&, uintptr_t edge, intptr_t lParam) -> intptr_t {
    EXPECT_EQ(edge, WMSZ_BOTTOMRIGHT);
    Rect* rect = RectFromLParam(lParam);
    // For the 800x700 event the proposed outer rectangle is 808 wide, so the client width is 800
    // and the height becomes 800 * 3 / 4 = 600, plus 27 for the frame.
    const int32_t clientWidth = rect->Width() - 8;
    rect->bottom = rect->top + clientWidth * 3 / 4 + 19 + 8;  // keep 4:3
    return 1;
  });
  PushWindowEvent(SDL_WINDOWEVENT_RESIZED, 800, 700);
  Pump();
  ASSERT_FALSE(recorder_.Only(WM_SIZING).empty());
  ASSERT_FALSE(recorder_.Only(WM_SIZE).empty());
  const auto size = recorder_.Only(WM_SIZE).back();
  EXPECT_EQ(LowWord(size.lParam), 800);
  EXPECT_EQ(HighWord(size.lParam), 600);
  int w = 0, h = 0;
  // The pushed event left the SDL window at its old size, so 800x600 here shows that the platform
  // applied the handler's answer to it.
  SDL_GetWindowSize(SDL_GetWindowFromID(windowId_), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(window_->ClientRect(), (Rect{0, 0, 800, 600}));
}

// The program places its window (a new size for its first frame): the SDL
// window follows, the window procedure hears of it, and the OpenGL device,
// which makes the window afresh to carry its context, keeps the place and
// size; the cursor over the new window maps into its client area.
TEST_F(SdlPlatformTest, APlacedWindowKeepsItsPlaceWhenTheDeviceMakesItAfresh) {
  // Looks the window up by its current id on each call, because the device replaces it halfway
  // through the test.
  const auto sdlPlace = [&](int& x, int& y, int& w, int& h) {
    SDL_Window* sdl = SDL_GetWindowFromID(platform_->SdlWindowId(*window_));
    ASSERT_NE(sdl, nullptr);
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &w, &h);
  };
  const Rect client{10, 20, 10 + 640, 20 + 480};
  // Place takes the outer rectangle, so the wanted client area is first grown by the frame. The
  // messages and SDL's position below speak of the client area again: 640x480 at (10, 20).
  window_->Place(platform_->windows().AdjustWindowRect(client, WS_OVERLAPPEDWINDOW, false));
  ASSERT_EQ(recorder_.Only(WM_SIZE).size(), 1u);
  EXPECT_EQ(LowWord(recorder_.Only(WM_SIZE)[0].lParam), 640);
  EXPECT_EQ(HighWord(recorder_.Only(WM_SIZE)[0].lParam), 480);
  ASSERT_EQ(recorder_.Only(WM_MOVE).size(), 1u);
  EXPECT_EQ(LowWord(recorder_.Only(WM_MOVE)[0].lParam), 10);
  EXPECT_EQ(HighWord(recorder_.Only(WM_MOVE)[0].lParam), 20);
  EXPECT_EQ(window_->ClientRect(), (Rect{0, 0, 640, 480}));
  int x = 0, y = 0, w = 0, h = 0;
  sdlPlace(x, y, w, h);
  EXPECT_EQ((Rect{x, y, x + w, y + h}), client);
  // Placed where it is already: nothing to tell.
  recorder_.Clear();
  window_->Place(window_->WindowRect());
  EXPECT_TRUE(recorder_.Only(WM_SIZE).empty());
  EXPECT_TRUE(recorder_.Only(WM_MOVE).empty());

#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();  // the OpenGL driver's own allocations (GlTestDevice.h)
#endif
  GpuDevice& gpu = platform_->gpu();
  GpuPresentParameters parameters;
  parameters.backBufferWidth = 640;
  parameters.backBufferHeight = 480;
  parameters.window = window_.get();
  // May fail on a machine without a suitable OpenGL; the checks above have then still run.
  const bool created = gpu.Create(GpuVertexProcessing::Hardware, parameters) == GpuResult::Ok;
  if (created) {
    EXPECT_NE(platform_->SdlWindowId(*window_), windowId_) << "made afresh";
    sdlPlace(x, y, w, h);
    EXPECT_EQ((Rect{x, y, x + w, y + h}), client);
    // Placed again with the device on it: full screen from the corner.
    window_->Place(platform_->windows().AdjustWindowRect(Rect{0, 0, 800, 600}, WS_OVERLAPPEDWINDOW, false));
    sdlPlace(x, y, w, h);
    EXPECT_EQ((Rect{x, y, x + w, y + h}), (Rect{0, 0, 800, 600}));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // The event must name the window made afresh; windowId_ belongs to the one it replaced.
    motion.motion.windowID = platform_->SdlWindowId(*window_);
    motion.motion.x = 700;
    motion.motion.y = 550;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    Pump();
    // The point lies outside the earlier 640x480 area but inside the 800x600 one.
    EXPECT_EQ(platform_->input().CursorPosition(*window_), (Point{700, 550}));
    // The device ends while its window still exists; TearDown drops the window later.
    gpu.Destroy();
  }
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  // Comes last, so that leak checking is on again before the test is skipped or failed.
  if (!created) SKIP_OR_FAIL_WITHOUT_GL() << "no OpenGL 3.3 context for the device part";
}

TEST_F(SdlPlatformTest, MouseMotionAsksForTheCursorAndPaintingFillsTheRealWindow) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = windowId_;
  motion.motion.x = 10;
  motion.motion.y = 20;
  ASSERT_EQ(SDL_PushEvent(&motion), 1);
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  Pump();
  const auto setCursor = recorder_.Only(WM_SETCURSOR);
  ASSERT_EQ(setCursor.size(), 1u);
  EXPECT_EQ(LowWord(setCursor[0].lParam), HTCLIENT);
  EXPECT_EQ(WindowFromWParam(setCursor[0].wParam), window_.get());
  // One expose event gives a paint, and the background is erased as part of it.
  EXPECT_EQ(recorder_.Ids({WM_SETCURSOR}), (std::vector<uint32_t>{WM_PAINT, WM_ERASEBKGND}));
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(windowId_));
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(SDL_LockSurface(surface), 0);
  // Starting from 1 makes the sum 3 if the pixel is never read. Only the top left pixel is looked
  // at.
  Uint8 r = 1, g = 1, b = 1;
  SDL_GetRGB(*static_cast<Uint32*>(surface->pixels), surface->format, &r, &g, &b);
  SDL_UnlockSurface(surface);
  EXPECT_EQ(r + g + b, 0);  // black
}

TEST_F(SdlPlatformTest, OffersNoScriptedKeys) {
  // On a desktop the keys come from the user alone.
  Platform& platform = *platform_;
  // Asked through the general Platform interface, as a program would that does not know which
  // backend it has.
  EXPECT_EQ(platform.scriptedKeys(), nullptr);
}

TEST_F(SdlPlatformTest, AScriptedUsersKeysMouseAndFocusAreTheOnlyInputOfItsWindows) {
  // Only one SDL platform can exist at a time, so the fixture's own must go before the scripted
  // one is made.
  window_.reset();
  platform_.reset();
  platform_ = SdlPlatform::Create({}, SdlUser::Scripted);
  ASSERT_NE(platform_, nullptr) << SDL_GetError();
  ScriptedUser* user = platform_->scriptedUser();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(platform_->scriptedKeys(), user);
  ASSERT_TRUE(platform_->windows().RegisterClass(recorder_.MakeClass("SdlTest")));
  window_ = platform_->windows().CreateWindow(
      WindowCreateParams{"SdlTest", "Scripted", WS_OVERLAPPEDWINDOW, kWindowRect});
  ASSERT_NE(window_, nullptr) << SDL_GetError();
  window_->Show(ShowCommand::Show);
  Pump();
  windowId_ = platform_->SdlWindowId(*window_);
  ASSERT_NE(windowId_, 0u);
  std::unique_ptr<KeyboardDevice> keyboard = platform_->input().OpenKeyboard(window_.get());
  ASSERT_NE(keyboard, nullptr);
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  recorder_.Clear();

  // What SDL reports (a person at the display, the window manager) is
  // dropped; the test's key arrives as a message and as keyboard state.
  PushKey(true, SDL_SCANCODE_B);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  user->scriptedInput().SetKey(hid::kA, true);
  user->PressKey(hid::kA);
  EXPECT_TRUE(platform_->queue().WaitForInput(0));
  Pump();
  const auto keys = recorder_.Only(WM_KEYDOWN);
  // One key message, not two: the pushed B never became one.
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].wParam, static_cast<uintptr_t>('A'));
  // The pushed focus loss was dropped as well.
  EXPECT_TRUE(window_->HasFocus());
  KeyboardState state;
  ASSERT_EQ(keyboard->GetState(state), InputResult::Ok);
  // The high bit, 0x80, marks a key that is down.
  EXPECT_EQ(state.keys[hid::kA], 0x80);
  EXPECT_EQ(state.keys[hid::kB], 0);
  EXPECT_FALSE(platform_->queue().WaitForInput(5));  // nothing scripted waits

  // The mouse over the client area, then a switch to another program and
  // back: the window's messages, and the focus that the devices follow.
  recorder_.Clear();
  user->MoveMouse(*window_, Point{10, 20});
  Pump();
  const auto moves = recorder_.Only(WM_SETCURSOR);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(LowWord(moves[0].lParam), HTCLIENT);
  // The high word names the mouse message that made the window ask for its cursor.
  EXPECT_EQ(HighWord(moves[0].lParam), WM_MOUSEMOVE);
  user->SwitchAway();
  Pump();
  EXPECT_FALSE(window_->HasFocus());
  // Losing the focus takes the keyboard away, and it cannot be acquired again until the focus is
  // back.
  EXPECT_EQ(keyboard->GetState(state), InputResult::InputLost);
  EXPECT_EQ(keyboard->Acquire(), InputResult::NotAcquired);
  user->SwitchTo(*window_);
  Pump();
  EXPECT_TRUE(window_->HasFocus());
  EXPECT_EQ(keyboard->Acquire(), InputResult::Ok);
}

TEST_F(SdlPlatformTest, CursorClipboardAndWaiting) {
  // The count starts at 0: hiding gives -1, showing brings it back to 0, and the cursor is visible
  // from 0 up. SDL_QUERY asks without changing anything.
  EXPECT_EQ(platform_->cursor().ShowCursor(false), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(platform_->cursor().ShowCursor(true), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // No shape hides the cursor although the count is 0.
  platform_->cursor().SetCursor(CursorShape::None);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  platform_->cursor().SetCursor(CursorShape::Arrow);
  const Rect clip{0, 0, 10, 10};
  platform_->cursor().ClipCursor(&clip);
  platform_->cursor().ClipCursor(nullptr);

  ASSERT_TRUE(platform_->clipboard().SetText("caf\xE9"));
  char* utf8 = SDL_GetClipboardText();
  EXPECT_STREQ(utf8, "caf\xC3\xA9");
  SDL_free(utf8);
  EXPECT_EQ(platform_->clipboard().GetText(), std::string("caf\xE9"));

  // Emptied first, so that the short wait has nothing to find and runs out. The key pushed
  // afterwards ends the long wait; 1000 is only its upper limit.
  Pump();
  EXPECT_FALSE(platform_->queue().WaitForInput(5));
  PushKey(true, SDL_SCANCODE_B);
  EXPECT_TRUE(platform_->queue().WaitForInput(1000));
}

}  // namespace
