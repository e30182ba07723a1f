/*
 * Drives the scripted input devices of a headless platform and checks what a program reads through
 * the opened devices. The tests share a fixture with one focused window: they open a device on it,
 * acquire it, script some input and then read the state. Scripted input reaches the devices at
 * once, while focus changes are queued events and need the queue to be pumped first. Much of the
 * checking is about what happens between two reads: short clicks, summed movement, failed reads
 * and lost focus. The last test stands outside the fixture because it destroys the platform before
 * the devices.
 */
#include "platform/headless/HeadlessInputDevices.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/HidUsages.h"
#include "platform/Messages.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/PlatformMessageRecorder.h"

using namespace platform;

namespace {

using hid::kA, hid::kAudioMute, hid::kPause;
// A 1024x768 client area whose top-left lies at (104, 73) on the screen.
constexpr Rect kInputWindowRect{100, 50, 100 + 1024 + 8, 50 + 768 + 19 + 8};
// The window is 8 wider and 27 taller than its client area. Of that, 4 columns lie to the left and
// 23 rows above: 100 + 4 = 104 and 50 + 23 = 73.
constexpr Point kClientOrigin{104, 73};

class HeadlessInputDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform_.windows().RegisterClass(recorder_.MakeClass("InputTest")));
    window_ = platform_.windows().CreateWindow(
        WindowCreateParams{"InputTest", "Input", WS_OVERLAPPEDWINDOW, kInputWindowRect});
    ASSERT_NE(window_, nullptr);
    window_->Show(ShowCommand::Show);
    // Checked here because a device can be acquired only while its window has the focus; without
    // it, the tests below would fail at Acquire for a reason that has nothing to do with them.
    ASSERT_TRUE(window_->HasFocus());
  }

  // Runs the queue until it is empty. SwitchAway and SwitchTo only push an event, so a test calls
  // this before it looks at what the focus change did to a device.
  void Pump() {
    Message message;
    while (platform_.queue().Peek(message, true)) platform_.queue().Dispatch(message);
  }

  // The same object as `platform_.input()`, but with the scripting calls visible: tests open
  // devices through that one and feed them through this one.
  HeadlessInputDevices& input() { return platform_.scriptedInput(); }

  // Members are destroyed in reverse order, so the window goes first, while the recorder behind
  // its class and the platform that made it still exist. Keep the window last.
  HeadlessPlatform platform_;
  PlatformMessageRecorder recorder_;
  std::unique_ptr<Window> window_;
};

TEST_F(HeadlessInputDevicesTest, ListsKeyboardAndMouseThenAttachedControllers) {
  const uint64_t pad = input().AttachGamepad("Pad", 2, 4, 1);
  const std::vector<InputDeviceInfo> devices = platform_.input().Enumerate();
  ASSERT_EQ(devices.size(), 3u);
  EXPECT_EQ(devices[0].kind, InputDeviceKind::Keyboard);
  EXPECT_EQ(devices[1].kind, InputDeviceKind::Mouse);
  EXPECT_EQ(devices[2].kind, InputDeviceKind::Gamepad);
  EXPECT_EQ(devices[2].instance, pad);
  EXPECT_EQ(devices[2].productName, "Pad");
  input().DetachGamepad(pad);
  EXPECT_EQ(platform_.input().Enumerate().size(), 2u);
}

TEST_F(HeadlessInputDevicesTest, AcquisitionFollowsTheWindowFocus) {
  std::unique_ptr<KeyboardDevice> keyboard = platform_.input().OpenKeyboard(window_.get());
  ASSERT_NE(keyboard, nullptr);
  KeyboardState state;
  // Having the focus is not enough: a newly opened device reads nothing until it is acquired.
  EXPECT_EQ(keyboard->GetState(state), InputResult::NotAcquired);
  EXPECT_EQ(keyboard->Acquire(), InputResult::Ok);
  EXPECT_EQ(keyboard->Acquire(), InputResult::Ok);  // already acquired
  EXPECT_EQ(keyboard->GetState(state), InputResult::Ok);

  platform_.SwitchAway();
  Pump();
  // The loss is told once. The first read after it answers InputLost, and the next one
  // NotAcquired, like a device that was never acquired.
  EXPECT_EQ(keyboard->GetState(state), InputResult::InputLost);
  EXPECT_EQ(keyboard->GetState(state), InputResult::NotAcquired);
  // Acquiring is refused for as long as the window is without the focus.
  EXPECT_EQ(keyboard->Acquire(), InputResult::NotAcquired);

  platform_.SwitchTo(*window_);
  Pump();
  EXPECT_EQ(keyboard->Acquire(), InputResult::Ok);
  EXPECT_EQ(keyboard->Poll(), InputResult::Ok);
  keyboard->Unacquire();
  EXPECT_EQ(keyboard->Poll(), InputResult::NotAcquired);
}

TEST_F(HeadlessInputDevicesTest, DeviceOpenedWithoutAWindowIsNeverAcquired) {
  std::unique_ptr<MouseDevice> mouse = platform_.input().OpenMouse(nullptr);
  ASSERT_NE(mouse, nullptr);
  // X, Y and the wheel plus 5 buttons make 8. The list is there even for a device that can never
  // be acquired.
  EXPECT_EQ(mouse->Objects().size(), 8u);
  EXPECT_EQ(mouse->Acquire(), InputResult::NotAcquired);
  MouseState state;
  EXPECT_EQ(mouse->GetState(state), InputResult::NotAcquired);
}

TEST_F(HeadlessInputDevicesTest, KeyboardReportsKeysByUsageAndKeysWithoutOneAtEntryZero) {
  std::unique_ptr<KeyboardDevice> keyboard = platform_.input().OpenKeyboard(window_.get());
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  input().SetKey(kA, true);
  input().SetKey(kAudioMute, true);
  KeyboardState state;
  ASSERT_EQ(keyboard->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.keys[kA], 0x80);
  EXPECT_EQ(state.keys[0], 0x80);
  // A usage above 255 is not cut down to its low byte; that would press some unrelated key. It
  // shows up at entry 0 alone.
  EXPECT_EQ(state.keys[kAudioMute & 0xFF], 0);
  input().SetKey(kA, false);
  input().SetKey(kAudioMute, false);
  ASSERT_EQ(keyboard->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.keys[kA], 0);
  EXPECT_EQ(state.keys[0], 0);
}

TEST_F(HeadlessInputDevicesTest, PauseIsLatchedForEachKeyboardUntilItsNextRead) {
  std::unique_ptr<KeyboardDevice> first = platform_.input().OpenKeyboard(window_.get());
  std::unique_ptr<KeyboardDevice> second = platform_.input().OpenKeyboard(window_.get());
  ASSERT_EQ(first->Acquire(), InputResult::Ok);
  ASSERT_EQ(second->Acquire(), InputResult::Ok);
  input().SetKey(kPause, true);
  input().SetKey(kPause, false);  // released before anyone read
  KeyboardState state;
  // The key is already up by now, so this result can come only from the latch, and the read that
  // reports it also clears it.
  ASSERT_EQ(first->GetState(state), InputResult::Ok);
  EXPECT_TRUE(state.pausePressed);
  EXPECT_EQ(state.keys[kPause], 0x80);  // down for this read, as any key
  ASSERT_EQ(first->GetState(state), InputResult::Ok);
  EXPECT_FALSE(state.pausePressed);
  EXPECT_EQ(state.keys[kPause], 0);
  // Each keyboard has a latch of its own: the two reads of the first one have not used up the
  // press for the second.
  ASSERT_EQ(second->GetState(state), InputResult::Ok);
  EXPECT_TRUE(state.pausePressed);
}

// What a key or a button goes through between two reads of a device, and
// what the two reads after it report. A press or a release the reads fell
// between is still read once.
struct BetweenReads {
  const char* name;
  bool heldBefore;           // down at the read before
  std::vector<bool> events;  // down / up, in order, all before the next read
  bool first;                // the next read: down?
  bool second;               // the read after: down?
};

// One rule gives all the rows: the next read reports the first event, and the read after it the
// last one; with no events both report the state before. For "let go and pressed again" the events
// are up, down, so the reads give up, then down, although the key is down at both. Two clicks
// still give a single down, since one read can show only one state.
const BetweenReads kBetweenReads[] = {
    {"a click", false, {true, false}, true, false},
    {"two clicks", false, {true, false, true, false}, true, false},
    {"let go and pressed again", true, {false, true}, false, true},
    {"pressed, let go and pressed again", false, {true, false, true}, true, true},
    {"pressed", false, {true}, true, true},
    {"let go", true, {false}, false, false},
    {"held", true, {}, true, true},
    {"left alone", false, {}, false, false},
};

TEST_F(HeadlessInputDevicesTest, AKeyPressedAndLetGoBetweenTwoReadsIsReadDownOnceThenUp) {
  std::unique_ptr<KeyboardDevice> keyboard = platform_.input().OpenKeyboard(window_.get());
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  for (const BetweenReads& c : kBetweenReads) {
    SCOPED_TRACE(c.name);
    for (const Scancode key : {kA, kAudioMute}) {  // a key with its own entry, and one reported at entry 0
      const size_t entry = key < 256 ? key : 0;
      SCOPED_TRACE(key);
      KeyboardState state;
      input().SetKey(key, c.heldBefore);
      // This read takes in the starting state. Without it, the press for `heldBefore` would count
      // as one more event of the case.
      ASSERT_EQ(keyboard->GetState(state), InputResult::Ok);
      for (const bool down : c.events) input().SetKey(key, down);
      ASSERT_EQ(keyboard->GetState(state), InputResult::Ok);
      EXPECT_EQ(state.keys[entry], c.first ? 0x80 : 0);
      ASSERT_EQ(keyboard->GetState(state), InputResult::Ok);
      EXPECT_EQ(state.keys[entry], c.second ? 0x80 : 0);
      input().SetKey(key, false);
      // Releasing the key and reading once more leaves nothing pending, so the next case starts
      // from a key that is up.
      ASSERT_EQ(keyboard->GetState(state), InputResult::Ok);
    }
  }
}

TEST_F(HeadlessInputDevicesTest, AButtonClickedBetweenTwoReadsIsReadDownOnceThenUp) {
  std::unique_ptr<MouseDevice> mouse = platform_.input().OpenMouse(window_.get());
  ASSERT_EQ(mouse->Acquire(), InputResult::Ok);
  for (const BetweenReads& c : kBetweenReads) {
    SCOPED_TRACE(c.name);
    // The first two buttons and the last of the five.
    for (const uint32_t button : {0u, 1u, 4u}) {
      SCOPED_TRACE(button);
      MouseState state;
      input().SetMouseButton(button, c.heldBefore);
      ASSERT_EQ(mouse->GetState(state), InputResult::Ok);
      for (const bool down : c.events) input().SetMouseButton(button, down);
      ASSERT_EQ(mouse->GetState(state), InputResult::Ok);
      EXPECT_EQ(state.buttons[button], c.first ? 0x80 : 0);
      ASSERT_EQ(mouse->GetState(state), InputResult::Ok);
      EXPECT_EQ(state.buttons[button], c.second ? 0x80 : 0);
      input().SetMouseButton(button, false);
      ASSERT_EQ(mouse->GetState(state), InputResult::Ok);
    }
  }
}

// Each reader sees the click at its own next read, whoever read before it;
// a failed read keeps it, and a device that had lost the window's focus
// reads the state as it is.
TEST_F(HeadlessInputDevicesTest, EachDeviceReadsAClickOnceWhoeverElseReadIt) {
  std::unique_ptr<MouseDevice> first = platform_.input().OpenMouse(window_.get());
  std::unique_ptr<MouseDevice> second = platform_.input().OpenMouse(window_.get());
  ASSERT_EQ(first->Acquire(), InputResult::Ok);
  ASSERT_EQ(second->Acquire(), InputResult::Ok);
  input().SetMouseButton(1, true);
  input().SetMouseButton(1, false);
  MouseState state;
  ASSERT_EQ(first->GetState(state), InputResult::Ok);
  // The button is up again by now: the 0x80 is the click kept for this device.
  EXPECT_EQ(state.buttons[1], 0x80);
  ASSERT_EQ(first->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.buttons[1], 0);
  input().SetFault(InputHub::MOUSE_INSTANCE, InputFault::Read, true);
  // The second mouse still has its click pending. The fault makes the read fail, and the
  // successful read after it must still find the click.
  EXPECT_EQ(second->GetState(state), InputResult::Failed);
  input().SetFault(InputHub::MOUSE_INSTANCE, InputFault::Read, false);
  ASSERT_EQ(second->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.buttons[1], 0x80);
  ASSERT_EQ(second->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.buttons[1], 0);

  std::unique_ptr<KeyboardDevice> keyboard = platform_.input().OpenKeyboard(window_.get());
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  // From here on the opposite case: a key tapped while the keyboard is not acquired must leave no
  // trace.
  platform_.SwitchAway();
  Pump();
  KeyboardState keys;
  EXPECT_EQ(keyboard->GetState(keys), InputResult::InputLost);
  input().SetKey(kA, true);  // pressed in another program
  input().SetKey(kA, false);
  platform_.SwitchTo(*window_);
  Pump();
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  ASSERT_EQ(keyboard->GetState(keys), InputResult::Ok);
  // Had the tap been kept as the click was above, this read would give 0x80.
  EXPECT_EQ(keys.keys[kA], 0);
}

TEST_F(HeadlessInputDevicesTest, EachMouseSumsItsOwnMovementWhileAcquired) {
  std::unique_ptr<MouseDevice> first = platform_.input().OpenMouse(window_.get());
  std::unique_ptr<MouseDevice> second = platform_.input().OpenMouse(window_.get());
  ASSERT_EQ(first->Acquire(), InputResult::Ok);
  input().MoveMouse(3, -2);  // before the second is acquired
  ASSERT_EQ(second->Acquire(), InputResult::Ok);
  input().MoveMouse(10, 5);
  input().TurnWheel(-2);
  input().SetMouseButton(1, true);

  MouseState state;
  ASSERT_EQ(first->GetState(state), InputResult::Ok);
  // The first mouse was acquired before both moves: 3 + 10 = 13 across and -2 + 5 = 3 down. The
  // second came in after the first move and has only the 10.
  EXPECT_EQ(state.x, 13);
  EXPECT_EQ(state.y, 3);
  // Two notches towards the user, at 120 each: -2 * 120.
  EXPECT_EQ(state.z, -240);
  EXPECT_EQ(state.buttons[1], 0x80);
  EXPECT_EQ(state.buttons[0], 0);
  ASSERT_EQ(second->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.x, 10);
  EXPECT_EQ(state.z, -240);
  ASSERT_EQ(first->GetState(state), InputResult::Ok);  // read: nothing new
  // Reading empties the sums, so movement starts again from 0, while a button is a state and stays
  // down until it is released.
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.z, 0);
  EXPECT_EQ(state.buttons[1], 0x80);  // still held

  // A failed read keeps the movement for the next one.
  input().MoveMouse(1, 1);
  input().SetFault(InputHub::MOUSE_INSTANCE, InputFault::Read, true);
  EXPECT_EQ(first->GetState(state), InputResult::Failed);
  input().SetFault(InputHub::MOUSE_INSTANCE, InputFault::Read, false);
  ASSERT_EQ(first->GetState(state), InputResult::Ok);
  // Only the move made before the failed read: it was neither lost nor added twice.
  EXPECT_EQ(state.x, 1);
}

TEST_F(HeadlessInputDevicesTest, MouseListsAxesWheelAndButtonsWithGranularity) {
  std::unique_ptr<MouseDevice> mouse = platform_.input().OpenMouse(window_.get());
  const std::vector<InputObject>& objects = mouse->Objects();
  ASSERT_EQ(objects.size(), 8u);
  EXPECT_EQ(objects[0].type, InputObjectType::XAxis);
  EXPECT_EQ(objects[0].name, "X-axis");
  EXPECT_EQ(objects[2].type, InputObjectType::ZAxis);
  EXPECT_EQ(objects[2].name, "Wheel");
  // Three axes come before the buttons and buttons count from 0, so index 7 is number 4.
  EXPECT_EQ(objects[7].name, "Button 4");
  uint32_t granularity = 0;
  ASSERT_TRUE(mouse->GetGranularity(objects[2].id, granularity));
  // The same 120 that one scripted notch adds to `z`, so a program can divide by it to get
  // notches.
  EXPECT_EQ(granularity, 120u);
  EXPECT_FALSE(mouse->GetGranularity(objects[3].id, granularity));  // a button
  input().SetFault(InputHub::MOUSE_INSTANCE, InputFault::Granularity, true);
  // The wheel answered a moment ago; with the fault on, even it has no granularity to give.
  EXPECT_FALSE(mouse->GetGranularity(objects[2].id, granularity));

  // The shape is set before the next mouse is opened. Without a wheel only X and Y are left, hence
  // 2 axes.
  input().SetMouseShape(3, false);
  std::unique_ptr<MouseDevice> plain = platform_.input().OpenMouse(window_.get());
  InputCapabilities counts;
  ASSERT_TRUE(plain->GetCapabilities(counts));
  EXPECT_EQ(counts.axes, 2u);
  EXPECT_EQ(counts.buttons, 3u);
  EXPECT_EQ(counts.povs, 0u);
}

TEST_F(HeadlessInputDevicesTest, CursorIsGivenInClientCoordinatesAndMovesWithoutMovement) {
  std::unique_ptr<MouseDevice> mouse = platform_.input().OpenMouse(window_.get());
  ASSERT_EQ(mouse->Acquire(), InputResult::Ok);
  input().PlaceCursor(Point{kClientOrigin.x + 10, kClientOrigin.y - 5});
  // The screen position is (114, 68); less the client corner (104, 73) that is (10, -5). A
  // negative value is kept as it is: the cursor is above the client area.
  EXPECT_EQ(platform_.input().CursorPosition(*window_), (Point{10, -5}));

  platform_.input().SetCursorPosition(*window_, Point{512, 384});
  EXPECT_EQ(platform_.input().CursorPosition(*window_), (Point{512, 384}));
  // The program gives client coordinates, but the recorded move is in screen coordinates, so the
  // client corner is added back.
  EXPECT_EQ(input().lastCursorMove(), (Point{kClientOrigin.x + 512, kClientOrigin.y + 384}));
  MouseState state;
  ASSERT_EQ(mouse->GetState(state), InputResult::Ok);
  // Placing the cursor, whether by the test or by the program, adds nothing to the relative
  // movement an acquired mouse reports.
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);
}

TEST_F(HeadlessInputDevicesTest, ControllerReportsObjectsRangesAndValues) {
  const uint64_t instance = input().AttachGamepad("Pad", 2, 2, 1);
  std::unique_ptr<GamepadDevice> pad = platform_.input().OpenGamepad(instance, window_.get());
  ASSERT_NE(pad, nullptr);
  const std::vector<InputObject>& objects = pad->Objects();
  // 2 axes, then 2 buttons, then the point of view: ids 0-1, 2-3 and 4. The ids used below rely on
  // this order.
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects[0].name, "X Axis");
  EXPECT_EQ(objects[1].type, InputObjectType::YAxis);
  EXPECT_EQ(objects[2].name, "Button 0");
  EXPECT_EQ(objects[4].type, InputObjectType::Pov);
  int32_t minimum = 0, maximum = 0;
  ASSERT_TRUE(pad->GetRange(0, minimum, maximum));
  EXPECT_EQ(minimum, -32768);
  EXPECT_EQ(maximum, 32767);
  // Id 2 is a button, and buttons have no range.
  EXPECT_FALSE(pad->GetRange(2, minimum, maximum));
  input().SetFault(instance, InputFault::Range, true);
  // The same call worked just above, so the false comes from the fault alone.
  EXPECT_FALSE(pad->GetRange(0, minimum, maximum));

  ASSERT_EQ(pad->Acquire(), InputResult::Ok);
  ASSERT_EQ(pad->Poll(), InputResult::Ok);
  input().SetGamepadValue(instance, 0, 1234);
  input().SetGamepadValue(instance, 3, 0x80);
  std::vector<int32_t> values;
  ASSERT_EQ(pad->GetState(values), InputResult::Ok);
  // Only entries 0 and 3 were set. The others keep what attaching gave them: 0, and centred for
  // the point of view.
  EXPECT_EQ(values, (std::vector<int32_t>{1234, 0, 0, 0x80, GamepadDevice::POV_CENTRED}));

  input().DetachGamepad(instance);
  // The device opened earlier stays usable as an object, but its reads fail from now on, and the
  // instance can no longer be opened.
  EXPECT_EQ(pad->GetState(values), InputResult::Failed);
  EXPECT_EQ(platform_.input().OpenGamepad(instance, window_.get()), nullptr);
}

TEST_F(HeadlessInputDevicesTest, FaultsRefuseOpeningAndCounting) {
  input().SetFault(InputHub::KEYBOARD_INSTANCE, InputFault::Open, true);
  EXPECT_EQ(platform_.input().OpenKeyboard(window_.get()), nullptr);
  const uint64_t instance = input().AttachGamepad("Pad", 1, 1, 0);
  // Unlike the Open fault above, this one lets the device open and makes only the counting fail.
  input().SetFault(instance, InputFault::Capabilities, true);
  std::unique_ptr<GamepadDevice> pad = platform_.input().OpenGamepad(instance, window_.get());
  InputCapabilities counts;
  EXPECT_FALSE(pad->GetCapabilities(counts));
}

TEST(HeadlessInputDevicesLifetimeTest, DevicesOutlivingThePlatformAnswerFailed) {
  // Declared outside the block so that both devices are still there when the platform in it is
  // destroyed.
  std::unique_ptr<KeyboardDevice> keyboard;
  std::unique_ptr<GamepadDevice> pad;
  {
    HeadlessPlatform platform;
    PlatformMessageRecorder recorder;
    ASSERT_TRUE(platform.windows().RegisterClass(recorder.MakeClass("C")));
    std::unique_ptr<Window> window =
        platform.windows().CreateWindow(WindowCreateParams{"C", "", WS_OVERLAPPEDWINDOW, kInputWindowRect});
    keyboard = platform.input().OpenKeyboard(window.get());
    pad = platform.input().OpenGamepad(platform.scriptedInput().AttachGamepad("P", 1, 0, 0), window.get());
    window.reset();
  }
  KeyboardState state;
  // Failed, not NotAcquired: a program can tell that trying again later will not help.
  EXPECT_EQ(keyboard->Acquire(), InputResult::Failed);
  EXPECT_EQ(keyboard->GetState(state), InputResult::Failed);
  std::vector<int32_t> values;
  EXPECT_EQ(pad->GetState(values), InputResult::Failed);
  int32_t minimum = 0, maximum = 0;
  // Id 0 is an axis and would have a range, so the refusal comes from the platform being gone, not
  // from the id.
  EXPECT_FALSE(pad->GetRange(0, minimum, maximum));
}

}  // namespace
