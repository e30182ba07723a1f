/*
 * Checks the SDL input devices from end to end, through a whole platform and a focused window. The
 * tests push handmade SDL events, or set the values of a virtual joystick, and then read the
 * result through the device objects a program would use. A pushed event runs the input devices'
 * event watch at once, while `Pump` drains the platform's message queue afterwards. Devices are
 * acquired before the input is made, and each test builds and destroys its own platform, since
 * only one can exist at a time.
 */
#include "platform/sdl/SdlInputDevices.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Messages.h"
#include "platform/sdl/SdlPlatform.h"
#include "tests/support/PlatformMessageRecorder.h"

using namespace platform;

namespace {

// The sums give a right edge of 748 and a bottom edge of 557: 640 by 480, with 8 more across and
// 27 more down.
constexpr Rect kInputWindowRect{100, 50, 100 + 640 + 8, 50 + 480 + 19 + 8};

// The SDL backend on the offscreen video driver, with SDL's virtual
// joysticks standing in for game controllers.
class SdlInputDevicesTest : public ::testing::Test {
 protected:
  // The driver is chosen in the environment before `Create`, because SDL reads it when its video
  // starts. A failed assertion here skips the test's body, but `TearDown` still runs, perhaps with
  // null pointers, which `reset` accepts.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The default user is a person, so `input()` gives the SDL devices and not the scripted ones.
    platform_ = SdlPlatform::Create();
    ASSERT_NE(platform_, nullptr) << SDL_GetError();
    ASSERT_TRUE(platform_->windows().RegisterClass(recorder_.MakeClass("SdlInput")));
    window_ = platform_->windows().CreateWindow(
        WindowCreateParams{"SdlInput", "Input", WS_OVERLAPPEDWINDOW, kInputWindowRect});
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    window_->Show(ShowCommand::Show);
    Pump();
    // Acquisition follows the window focus, so without it the devices in the tests below could not
    // be relied on to acquire.
    ASSERT_TRUE(window_->HasFocus());
    windowId_ = platform_->SdlWindowId(*window_);
  }

  // The window goes while the platform that made it still exists. The platform must then be gone
  // before the next `SetUp`, whose `Create` would otherwise return null.
  void TearDown() override {
    window_.reset();
    platform_.reset();
  }

  void Pump() {
    Message message;
    while (platform_->queue().Peek(message, true)) platform_->queue().Dispatch(message);
  }

  // Takes a copy, so a caller can change its event and push it again. SDL returns 1 for a queued
  // event, 0 for a filtered one and a negative number for an error.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

  std::unique_ptr<SdlPlatform> platform_;
  PlatformMessageRecorder recorder_;
  std::unique_ptr<Window> window_;
  uint32_t windowId_ = 0;
};

TEST_F(SdlInputDevicesTest, VirtualJoystickIsListedOpenedAndRead) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = 3;
  desc.nbuttons = 4;
  desc.nhats = 1;
  desc.name = "Virtual Pad";
  // This is a device index, used below to open and detach the joystick; the instance number is
  // looked up separately through the platform.
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* driver = SDL_JoystickOpen(index);  // the test's own handle sets the values
  ASSERT_NE(driver, nullptr);

  uint64_t instance = 0;
  for (const InputDeviceInfo& device : platform_->input().Enumerate()) {
    if (device.kind == InputDeviceKind::Gamepad && device.productName == "Virtual Pad")
      instance = device.instance;
  }
  // 0 can mark "not found", because joystick instances start at `JOYSTICK_INSTANCE_BASE`.
  ASSERT_NE(instance, 0u);
  std::unique_ptr<GamepadDevice> pad = platform_->input().OpenGamepad(instance, window_.get());
  ASSERT_NE(pad, nullptr);
  InputCapabilities counts;
  ASSERT_TRUE(pad->GetCapabilities(counts));
  EXPECT_EQ(counts.axes, 3u);
  EXPECT_EQ(counts.buttons, 4u);
  EXPECT_EQ(counts.povs, 1u);
  // 3 axes, 4 buttons and 1 hat make 8 objects: axes at 0 to 2, buttons at 3 to 6 and the hat at
  // 7.
  ASSERT_EQ(pad->Objects().size(), 8u);
  EXPECT_EQ(pad->Objects()[2].type, InputObjectType::ZAxis);
  EXPECT_EQ(pad->Objects()[7].type, InputObjectType::Pov);
  int32_t minimum = 0, maximum = 0;
  ASSERT_TRUE(pad->GetRange(pad->Objects()[1].id, minimum, maximum));
  EXPECT_EQ(minimum, -32768);
  // The full span of an axis: 32767 + 32768 = 65535.
  EXPECT_EQ(maximum - minimum, 65535);

  // A virtual joystick's new values reach SDL's readable state at its next joystick update, so
  // they are set before the poll.
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(driver, 0, 32767), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(driver, 1, -32768), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualButton(driver, 2, SDL_PRESSED), 0);
  ASSERT_EQ(SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_RIGHTDOWN), 0);
  ASSERT_EQ(pad->Acquire(), InputResult::Ok);
  ASSERT_EQ(pad->Poll(), InputResult::Ok);
  std::vector<int32_t> values;
  ASSERT_EQ(pad->GetState(values), InputResult::Ok);
  // Axis 2 was not set and stays 0. Button 2 comes after the three axes, at index 3 + 2 = 5, and
  // the right-down hat reads as 13500 at index 7.
  EXPECT_EQ(values, (std::vector<int32_t>{32767, -32768, 0, 0, 0, 0x80, 0, 13500}));

  // SDL counts the opens of a joystick, so closing this handle leaves the pad's own one open.
  // After the detach the pad still exists, but its source reports the joystick as gone: the poll
  // passes and reading the state fails.
  SDL_JoystickClose(driver);
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  EXPECT_EQ(pad->Poll(), InputResult::Ok);
  EXPECT_EQ(pad->GetState(values), InputResult::Failed);
}

TEST_F(SdlInputDevicesTest, HatsBecomeAnglesInHundredthsOfADegree) {
  const struct {
    uint8_t hat;
    int32_t angle;
  } cases[] = {{SDL_HAT_UP, 0},
               {SDL_HAT_RIGHTUP, 4500},
               {SDL_HAT_RIGHT, 9000},
               {SDL_HAT_RIGHTDOWN, 13500},
               {SDL_HAT_DOWN, 18000},
               {SDL_HAT_LEFTDOWN, 22500},
               {SDL_HAT_LEFT, 27000},
               {SDL_HAT_LEFTUP, 31500},
               {SDL_HAT_CENTERED, GamepadDevice::POV_CENTRED}};
  // The hat is widened to int for the failure message, as a `uint8_t` would print as a character.
  for (const auto& c : cases) EXPECT_EQ(SdlInputDevices::HatAngle(c.hat), c.angle) << int{c.hat};
}

TEST_F(SdlInputDevicesTest, KeysButtonsMovementAndWheelComeFromTheEvents) {
  std::unique_ptr<KeyboardDevice> keyboard = platform_->input().OpenKeyboard(window_.get());
  std::unique_ptr<MouseDevice> mouse = platform_->input().OpenMouse(window_.get());
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  ASSERT_EQ(mouse->Acquire(), InputResult::Ok);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = windowId_;
  key.key.state = SDL_PRESSED;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  Push(key);
  key.key.keysym.scancode = SDL_SCANCODE_PAUSE;
  Push(key);
  // Only Pause is let go; A stays down until the end of the test.
  key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  Push(key);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = windowId_;
  // The position and the relative movement differ, so a mix-up of the two would show in the checks
  // below.
  motion.motion.x = 30;
  motion.motion.y = 40;
  motion.motion.xrel = 7;
  motion.motion.yrel = -3;
  Push(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = windowId_;
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  Push(wheel);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.windowID = windowId_;
  button.button.button = SDL_BUTTON_RIGHT;
  button.button.state = SDL_PRESSED;
  Push(button);
  Pump();

  KeyboardState keys;
  ASSERT_EQ(keyboard->GetState(keys), InputResult::Ok);
  EXPECT_EQ(keys.keys[SDL_SCANCODE_A], 0x80);
  EXPECT_EQ(keys.keys[SDL_SCANCODE_PAUSE], 0x80);  // pressed and let go since the last read
  EXPECT_TRUE(keys.pausePressed);

  MouseState state;
  ASSERT_EQ(mouse->GetState(state), InputResult::Ok);
  // Movement comes from the relative values (7, -3), and one wheel notch reads as 120.
  EXPECT_EQ(state.x, 7);
  EXPECT_EQ(state.y, -3);
  EXPECT_EQ(state.z, 120);
  // SDL's right button, number 3, lands at index 1. Index 2 is the middle button, which was not
  // pressed.
  EXPECT_EQ(state.buttons[1], 0x80);
  EXPECT_EQ(state.buttons[2], 0);
  // The event's position was stored as a desktop point with the window's origin added; read back
  // relative to the window it is (30, 40) again.
  EXPECT_EQ(platform_->input().CursorPosition(*window_), (Point{30, 40}));
}

// A click and a key tap whose events all come before the next read, as on a
// slow frame: each device reads them down once, then up.
TEST_F(SdlInputDevicesTest, AClickAndAKeyTapBetweenTwoReadsAreReadDownOnceThenUp) {
  std::unique_ptr<KeyboardDevice> keyboard = platform_->input().OpenKeyboard(window_.get());
  std::unique_ptr<MouseDevice> mouse = platform_->input().OpenMouse(window_.get());
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  ASSERT_EQ(mouse->Acquire(), InputResult::Ok);
  KeyboardState keys;
  MouseState buttons;
  // These first reads take in whatever happened before, so the reads after `Pump` are the first to
  // see the tap and the click.
  ASSERT_EQ(keyboard->GetState(keys), InputResult::Ok);
  ASSERT_EQ(mouse->GetState(buttons), InputResult::Ok);

  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event key{};
    key.type = type;
    key.key.windowID = windowId_;
    key.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    Push(key);
  }
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event button{};
    button.type = type;
    button.button.windowID = windowId_;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    Push(button);
  }
  Pump();

  ASSERT_EQ(keyboard->GetState(keys), InputResult::Ok);
  EXPECT_EQ(keys.keys[SDL_SCANCODE_SPACE], 0x80);
  ASSERT_EQ(mouse->GetState(buttons), InputResult::Ok);
  EXPECT_EQ(buttons.buttons[1], 0x80);
  // The release arrived before the previous read, yet shows only now: that read reported the
  // press, and this one reports the key's present state.
  ASSERT_EQ(keyboard->GetState(keys), InputResult::Ok);
  EXPECT_EQ(keys.keys[SDL_SCANCODE_SPACE], 0);
  ASSERT_EQ(mouse->GetState(buttons), InputResult::Ok);
  EXPECT_EQ(buttons.buttons[1], 0);
}

// The warp's motion event carries the noted window and the target (200, 100), so it moves the
// cursor's stored position but adds nothing to the movement. Without the note, its relative values
// would show up in x and y.
TEST_F(SdlInputDevicesTest, MovingTheCursorIsNotMouseMovement) {
  std::unique_ptr<MouseDevice> mouse = platform_->input().OpenMouse(window_.get());
  ASSERT_EQ(mouse->Acquire(), InputResult::Ok);
  platform_->input().SetCursorPosition(*window_, Point{200, 100});
  Pump();
  EXPECT_EQ(platform_->input().CursorPosition(*window_), (Point{200, 100}));
  MouseState state;
  ASSERT_EQ(mouse->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);
}

}  // namespace
