/*
 * Runs the PC input controller against a headless engine, an in-memory file table and a fake
 * platform, so that scancodes set by a test travel the whole way from device to controller to
 * input values. The fixture's tests build a controller with `Make`, which already loads the key
 * names and the stored mapping, so files and stored controls must be in place before that call.
 * They then drive it with `Frame` and read back inputs, mappings or stored values. The direction
 * tests skip all this and call the tracker directly with keys and angles.
 */
#include "game/input/ZORInputControllerPC.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/overlay/QyROSManager.h"
#include "engine/overlay/QyRosMenuWindowNode.h"
#include "game/app/ZORRegistrySettings.h"
#include "platform/HidUsages.h"
#include "platform/shared/Utf16.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/graphics/XQFrame.h"
#include "xq/input/XQControllerManagerDI.h"
#include "xq/maths/XQMatrix4.h"

namespace {

using Tracker = ZORInputControllerPC::DirectionTracker;
constexpr const char* kKeyNamesPath = "Data\\Global\\logic\\ENGLISH\\keynames.txt";
// The one code whose entry carries no name, which makes it a key that cannot be mapped. It must
// stay clear of the default codes, such as 29, 42 and 200, or loading the defaults would meet a
// nameless key.
constexpr std::int32_t kUnnamedKey = 100;

// A key-name file of `count` entries: "Key N", with no name for code 100.
std::vector<unsigned char> KeyNames(int count) {
  std::u16string body;
  for (int code = 0; code < count; ++code) {
    // Code 7 gives "7 Key 7" and code 100 gives just "100 ", so the entry still counts towards the
    // total while its name is empty.
    const std::string line =
        std::to_string(code) + (code == kUnnamedKey ? " " : " Key " + std::to_string(code)) + "\r\n";
    // Widening char by char is enough because the text is plain ASCII.
    body += std::u16string(line.begin(), line.end());
  }
  return NumberedTextFile(body);
}

// A null name becomes the text "(null)", so a comparison fails with a readable message instead of
// building a string from a null pointer.
std::string Utf8(const char16_t* text) {
  return text ? platform::Utf16::ToUtf8(text) : "(null)";
}

// Members are destroyed in reverse order, the manager first and the engine last. A controller
// holds a pointer to the manager, so tests keep it in a local, which goes before any of them.
class ZORInputControllerPCTest : public ::testing::Test {
 protected:
  ZORInputControllerPCTest() {
    files[kKeyNamesPath] = KeyNames(257);
    // Each opened file gets the address of the table, not a copy, so a test can change `files`
    // after this and the next controller sees the change.
    xqPlatform.SetFileFactory([this] { return new NamedMemoryXQFile(&files); });
  }
  // The check sits here because ASSERT macros return from the function, which a constructor does
  // not allow. A failure here also skips the test body.
  void SetUp() override { ASSERT_TRUE(engine.IsReady()); }

  std::unique_ptr<ZORInputControllerPC> Make() {
    return std::make_unique<ZORInputControllerPC>(0, &engine.Window(), &manager);
  }
  // Call this before `Make`, as the constructor reads the values. Names left out stay unwritten,
  // which is how a test gets a missing value.
  void StoreControls(std::initializer_list<std::pair<const char*, std::int32_t>> values) {
    ZORRegistryKey key;
    ASSERT_TRUE(OpenControlsKeyForWrite(key));
    for (const auto& [name, value] : values) ASSERT_TRUE(WriteRegistryDword(key.get(), name, value));
  }
  // Reads through a key of its own, so a test sees what was really saved and not the controller's
  // copy.
  std::int32_t Stored(const char* name) {
    ZORRegistryKey key;
    OpenControlsKeyForRead(key);
    return ReadRegistryDword(key.get(), name);
  }
  // One frame with these keys held.
  void Frame(ZORInputControllerPC& controller, std::initializer_list<platform::Scancode> held,
             float seconds = 0.05f) {
    // Sets all five keys each time, so any key not in `held` is released. A key that stays down
    // must be named again in every frame, and one outside this list has no effect.
    for (const platform::Scancode key : {platform::hid::kUp, platform::hid::kDown, platform::hid::kLeft,
                                         platform::hid::kRight, platform::hid::kLeftCtrl}) {
      engine.Input().SetKey(key, std::find(held.begin(), held.end(), key) != held.end());
    }
    // The manager runs first so that the controller works from this frame's key states rather than
    // the previous ones.
    manager.Update(seconds);
    controller.Update(seconds);
  }

  HeadlessInputEngine engine;
  FakeXQPlatform xqPlatform;
  NamedMemoryXQFile::Table files;
  XQControllerManagerDI manager;
};

// Stores no controls, so everything read here is a default. Only the six stored inputs have a key;
// the other eight start at -1 yet are still registered with the manager under their names.
TEST_F(ZORInputControllerPCTest, TheDefaultMappingIsLoadedAndTheInputsRegistered) {
  const auto controller = Make();
  const std::int32_t expected[ZOR_NUMBER_OF_KEYBOARD_INPUTS] = {29, -1, -1, 42,  -1,  -1,  -1,
                                                                -1, -1, -1, 203, 205, 200, 208};
  for (std::uint32_t i = 0; i < ZOR_NUMBER_OF_KEYBOARD_INPUTS; ++i) {
    EXPECT_EQ(controller->GetKeyForInput(i), expected[i]) << i;
    EXPECT_NE(manager.FindInput(ZORInputControllerPC::kKeyboardInputs[i].name), nullptr) << i;
  }
  EXPECT_NE(manager.FindInput("Keyboard Escape Input"), nullptr);
  EXPECT_NE(manager.FindInput("Keyboard Cursor Down Input"), nullptr);
  EXPECT_EQ(controller->GetMouseSetting(), 25);
  EXPECT_FALSE(controller->GetMouseRun());
  EXPECT_EQ(Utf8(controller->GetInputName(ZORInputControllerPC::KEY_RUN)), "Key 29");
  EXPECT_EQ(Utf8(controller->GetInputName(ZORInputControllerPC::KEY_PAUSE)), "?");
  EXPECT_EQ(controller->GetPCController(), controller.get());
}

TEST_F(ZORInputControllerPCTest, MappingAKeyUnmapsTheInputThatHadIt) {
  const auto controller = Make();
  // 200 is the default of KEY_MOVE_UP, so this takes the key away from it.
  ASSERT_TRUE(controller->SetKeyForInput(ZORInputControllerPC::KEY_RUN, 200));
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_RUN), 200);
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_MOVE_UP), -1);
  // The unmapped move input shows "?" as an input, but its key's name as a direction.
  EXPECT_EQ(Utf8(controller->GetInputName(ZORInputControllerPC::KEY_MOVE_UP)), "?");
  // Index 2 is the up direction. It reads the bound code, which unmapping leaves at 200, while
  // `GetInputName` goes by the mapped code, now -1.
  EXPECT_EQ(Utf8(controller->GetDirectionInputName(2)), "Key 200");
  // And it no longer moves the player.
  XQObject* player = reinterpret_cast<XQObject*>(controller.get());  // any non-null object
  controller->SetPlayerObject(player);
  Frame(*controller, {platform::hid::kUp});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_AMOUNT), 0.0f);
  // The same key press now drives run, which also proves that it reached the controller and that
  // the zero movement above is not a missed key.
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_RUN), 1.0f);
}

TEST_F(ZORInputControllerPCTest, SetKeyForInputRefusesWhatCannotBeMapped) {
  const auto controller = Make();
  // Turns a fatal report into an exception, so the assertion for code 300 can be caught and its
  // text compared. The codes -2 and 100 are refused by the return value alone.
  ScopedThrowingFatalReporter reporter;
  EXPECT_FALSE(controller->SetKeyForInput(ZORInputControllerPC::KEY_RUN, -2));
  EXPECT_FALSE(controller->SetKeyForInput(ZORInputControllerPC::KEY_RUN, kUnnamedKey));
  EXPECT_EQ(QyFatalTextOf([&] { controller->SetKeyForInput(ZORInputControllerPC::KEY_RUN, 300); }),
            "Assert failure: (mapping < 256)");
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_RUN), 29);
  // -1 is the lowest accepted code and means unmap, unlike -2 just below it.
  EXPECT_TRUE(controller->SetKeyForInput(ZORInputControllerPC::KEY_RUN, -1));
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_RUN), -1);
}

// Covers both sides of the valid range: 300 and -2 fall back to 200 and 208, while 57 is kept. The
// outcome for 205 depends on "right" being loaded before "run", since the later mapping takes the
// key from the earlier one.
TEST_F(ZORInputControllerPCTest, StoredControlsLoadWithDefaultsForMissingOrOutOfRangeCodes) {
  StoreControls(
      {{"up", 300}, {"down", -2}, {"left", 57}, {"right", -1}, {"run", 205}, {"mouse", 40}, {"mouserun", 1}});
  const auto controller = Make();
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_MOVE_UP), 200);
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_MOVE_DOWN), 208);
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_MOVE_LEFT), 57);
  // "right" took its default, then "run" took that key from it.
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_MOVE_RIGHT), -1);
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_RUN), 205);
  EXPECT_EQ(controller->GetKeyForInput(ZORInputControllerPC::KEY_CREEP), 42);
  EXPECT_EQ(controller->GetMouseSetting(), 40);
  EXPECT_TRUE(controller->GetMouseRun());

  controller->SaveKeyMapping();
  EXPECT_EQ(Stored("up"), 200);
  // Saving writes the unmapped state as -1, although loading treats -1 as a request for the
  // default. The next load would therefore try 205 for "right" again.
  EXPECT_EQ(Stored("right"), -1);
  EXPECT_EQ(Stored("run"), 205);
  EXPECT_EQ(Stored("mouse"), 40);

  // Restores the six keys and clears "mouserun" in the store as well, but leaves "mouse" at 40.
  controller->ResetKeyMapping();
  EXPECT_EQ(Stored("right"), 205);
  EXPECT_EQ(Stored("run"), 29);
  EXPECT_EQ(Stored("left"), 203);
  EXPECT_EQ(Stored("mouserun"), 0);
  EXPECT_EQ(Stored("mouse"), 40);
}

TEST_F(ZORInputControllerPCTest, ABadKeyNameFileIsFatal) {
  ScopedThrowingFatalReporter reporter;
  // `present` tells an absent file from one with bad contents. The counts 256 and 258 sit on
  // either side of the required 257, so both too few and too many are caught.
  struct Case {
    const char* name;
    std::vector<unsigned char> file;
    bool present;
    const char* message;
  } cases[] = {
      {"missing", {}, false, "Could not open the direct input key names files"},
      {"no byte-order mark",
       {'0', 0, ' ', 0},
       true,
       "Failed to load translatable text file for input key names"},
      {"256 entries", KeyNames(256), true,
       "Text file for input key names contains the wrong number of items"},
      {"258 entries", KeyNames(258), true,
       "Text file for input key names contains the wrong number of items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the table so that the file of one case cannot serve the next; the missing-file case
    // needs it empty.
    files.clear();
    if (c.present) files[kKeyNamesPath] = c.file;
    EXPECT_EQ(QyFatalTextOf([&] { Make(); }), c.message);
  }
}

TEST_F(ZORInputControllerPCTest, TheAxesAndMovementFollowTheHeldKeys) {
  const auto controller = Make();
  controller->SetPlayerObject(reinterpret_cast<XQObject*>(controller.get()));
  // Opposite keys cancel out on the axis, -1 + 1 = 0.
  Frame(*controller, {platform::hid::kLeft, platform::hid::kRight});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_HORIZONTAL), 0.0f);
  Frame(*controller, {platform::hid::kLeft});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_HORIZONTAL), -1.0f);
  Frame(*controller, {platform::hid::kDown});
  // Down is positive on this axis, and with no camera set its movement angle is 180, straight
  // behind.
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_VERTICAL), 1.0f);
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_AMOUNT), 1.0f);
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_ANGLE), 180.0f);
  Frame(*controller, {});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_AMOUNT), 0.0f);

  // The axis modes give the keys as axes.
  controller->SetPlayerControlModes(false, 1);
  // As axes, up and right count as +1 and down and left as -1, so the vertical sign is the
  // opposite of INPUT_VERTICAL.
  Frame(*controller, {platform::hid::kRight, platform::hid::kUp});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_AMOUNT), 1.0f);
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_ANGLE), 1.0f);
  controller->SetPlayerControlModes(false, 2);
  Frame(*controller, {platform::hid::kLeft, platform::hid::kDown});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_AMOUNT), -1.0f);
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_ANGLE), -1.0f);
  // Turn and forward: up moves, left and right turn.
  controller->SetPlayerControlModes(true, 0);
  Frame(*controller, {platform::hid::kUp, platform::hid::kRight});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_MOVE_AMOUNT), 1.0f);
  // Right gives only a turn here; the amount of 1 comes from up, and no diagonal is formed.
  EXPECT_EQ(controller->GetPlayerTurnInput(), -1.0f);
}

// The gap between the two presses decides the result: below the staging time of 0.15 s the
// diagonal comes at once, above it the turn is staged. Frames of zero seconds change the keys
// without moving the clock, so the gaps are exactly 0.1 s and 0.2 s.
TEST_F(ZORInputControllerPCTest, UpThenRightMovesDiagonallyAtOnceOrAfterAStagedTurn) {
  const auto controller = Make();
  controller->SetPlayerObject(reinterpret_cast<XQObject*>(controller.get()));
  auto angle = [&] { return controller->GetInputValue(ZORInputController::INPUT_MOVE_ANGLE); };
  // Right 0.1 s after up: the diagonal straight away.
  Frame(*controller, {platform::hid::kUp}, 0.0f);
  Frame(*controller, {platform::hid::kUp}, 0.1f);
  Frame(*controller, {platform::hid::kUp, platform::hid::kRight}, 0.0f);
  // Half way between up at 0 and right at -90; angles to the right are negative.
  EXPECT_FLOAT_EQ(angle(), -45.0f);
  // Letting go of up moves straight right.
  Frame(*controller, {platform::hid::kRight}, 0.05f);
  EXPECT_FLOAT_EQ(angle(), -90.0f);
  // Releases everything so that the second sequence starts with no first key left over.
  Frame(*controller, {}, 0.05f);

  // Right 0.2 s after up: 12 degrees first, the diagonal 0.15 s later.
  Frame(*controller, {platform::hid::kUp}, 0.0f);
  Frame(*controller, {platform::hid::kUp}, 0.2f);
  Frame(*controller, {platform::hid::kUp, platform::hid::kRight}, 0.0f);
  EXPECT_FLOAT_EQ(angle(), -12.0f);
  Frame(*controller, {platform::hid::kUp, platform::hid::kRight}, 0.1f);
  EXPECT_FLOAT_EQ(angle(), -12.0f);
  Frame(*controller, {platform::hid::kUp, platform::hid::kRight}, 0.06f);  // 0.16 s on
  EXPECT_FLOAT_EQ(angle(), -45.0f);
  // A long further hold shows that the staging ends at the diagonal and does not carry on towards
  // -90.
  Frame(*controller, {platform::hid::kUp, platform::hid::kRight}, 1.0f);
  EXPECT_FLOAT_EQ(angle(), -45.0f);
  Frame(*controller, {platform::hid::kRight}, 0.05f);
  EXPECT_FLOAT_EQ(angle(), -90.0f);
}

TEST(ZORInputControllerPCDirectionTest, AnglesSnapToTheAxesAndBehind) {
  // The 7 degree limit is inclusive, so 83 and 97 snap but 97.5 does not, whereas 173 must be
  // exceeded and stays. Wrapping comes first, as 450 becomes 90, and -174 gives 180 and never
  // -180. Diagonals pass unchanged.
  const struct {
    float in;
    float out;
  } cases[] = {{95, 90},   {83, 90},    {97, 90},   {97.5f, 97.5f}, {-7, 0},  {7, 0},    {-90.5f, -90},
               {175, 180}, {-174, 180}, {173, 173}, {450, 90},      {45, 45}, {-45, -45}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Tracker::Snap(c.in), c.out) << c.in;
}

TEST(ZORInputControllerPCDirectionTest, LeftAndRightTogetherAndAThirdKey) {
  Tracker tracker;
  tracker.Press(4, 90.0f);   // left
  tracker.Press(2, -90.0f);  // right, at once: half way across the 180 degrees
  EXPECT_EQ(tracker.GetFirstKey(), 4);
  EXPECT_EQ(tracker.GetSecondKey(), 2);
  const float both = tracker.GetAngle();
  tracker.Press(1, 0.0f);  // a third key is ignored
  EXPECT_EQ(tracker.GetAngle(), both);
  // Releasing the first key moves the second into its place along with its own angle, so the
  // result is -90 and not the shared one.
  tracker.Release(4);
  EXPECT_EQ(tracker.GetFirstKey(), 2);
  EXPECT_FLOAT_EQ(tracker.GetAngle(), -90.0f);
  tracker.Release(2);
  EXPECT_EQ(tracker.GetFirstKey(), 0);
}

// The current angle stays at -45 throughout, and each change works from it: the first key gets -45
// + 24.5m and the second -45 - 24.5m. With m = 1 that is -20.5 and -69.5, and with m = -1 the two
// swap. The e in the notes below is the current angle minus the heading, for example -45 - 10 =
// -55.
TEST(ZORInputControllerPCDirectionTest, ACameraChangeSpreadsTwoKeysAroundTheCurrentAngle) {
  Tracker tracker;
  tracker.Press(1, 0.0f);
  tracker.Press(2, -90.0f);
  ASSERT_FLOAT_EQ(tracker.GetAngle(), -45.0f);
  // Up first, right second: s holds (the first key is up), a fails (the
  // second key is not left), b holds (the first key is up).
  tracker.OnCameraChanged(10.0f);  // e = -55: -135 < e < -45, b holds: m stays 1
  EXPECT_FLOAT_EQ(tracker.GetFirstKeyAngle(), -20.5f);
  EXPECT_FLOAT_EQ(tracker.GetSecondKeyAngle(), -69.5f);
  tracker.OnCameraChanged(-45.0f);  // e = 0: a (the second key is left) fails: m stays 1
  EXPECT_FLOAT_EQ(tracker.GetFirstKeyAngle(), -20.5f);
  tracker.OnCameraChanged(-135.0f);  // e = 90: b holds: m flips to -1
  EXPECT_FLOAT_EQ(tracker.GetFirstKeyAngle(), -69.5f);
  EXPECT_FLOAT_EQ(tracker.GetSecondKeyAngle(), -20.5f);
}

TEST_F(ZORInputControllerPCTest, TheCameraHeadingComesFromWhereTheCameraLooks) {
  const auto controller = Make();
  XQCameraQy camera;
  controller->SetCamera(&camera);
  struct Case {
    XQVector3 at;
    XQVector3 right;
    float heading;
  };
  // The heading is the angle of `at` in the ground plane, from +z towards +x, so (1, 0, 0) gives
  // 90. When `at` is vertical, `right` is used: (1, 0, 0) lies at 90, less 90 is 0. For (-1, 0, 0)
  // the sum is -90 - 90 = -180, which is reported as 180.
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, 0.0f},
      {{1, 0, 0}, {0, 0, -1}, 90.0f},
      {{0, 0, -1}, {-1, 0, 0}, 180.0f},
      {{-0.5f, 0, -0.5f}, {-0.7f, 0, 0.7f}, -135.0f},
      // Straight down or up: the right vector, less 90 degrees.
      {{0, -1, 0}, {1, 0, 0}, 0.0f},
      {{0.0005f, 1, 0}, {0, 0, -1}, 90.0f},
      {{0, -1, 0}, {-1, 0, 0}, 180.0f},
  };
  for (const Case& c : cases) {
    XQMatrix4 transform;
    transform.at = c.at;
    transform.right = c.right;
    camera.GetFrame()->SetLocalTransform(transform);
    // A frame without keys is enough, since the heading is recomputed in every update.
    Frame(*controller, {});
    EXPECT_NEAR(controller->GetCameraHeading(), c.heading, 1e-3f) << c.at.x << " " << c.at.y << " " << c.at.z;
  }
}

TEST_F(ZORInputControllerPCTest, TheOverlayMenuHoldsThePauseInput) {
  const auto controller = Make();
  QyROSManager& overlay = QyROSManager::Get();
  // The overlay manager is shared by the whole process, so its windows may already exist from
  // earlier use.
  if (!overlay.GetMenuWindow()) overlay.PostInit();  // makes the overlay's windows
  QyRosMenuWindowNode* menu = overlay.GetMenuWindow();
  ASSERT_NE(menu, nullptr);
  Frame(*controller, {});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_PAUSE), 0.0f);
  // No key is held and KEY_PAUSE has no default key, so the 1 that follows can only come from the
  // menu. The OR keeps the menu's other flags.
  menu->SetBaseFlags(menu->GetBaseFlags() | QY_BASEFLAG_ACTIVERENDER);
  Frame(*controller, {});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_PAUSE), 1.0f);
  // Besides checking that pause drops again, this puts the shared menu back to inactive, so a
  // later test does not start with pause held.
  menu->SetBaseFlags(menu->GetBaseFlags() & ~std::uint32_t{QY_BASEFLAG_ACTIVERENDER});
  Frame(*controller, {});
  EXPECT_EQ(controller->GetInputValue(ZORInputController::INPUT_PAUSE), 0.0f);
}

}  // namespace
