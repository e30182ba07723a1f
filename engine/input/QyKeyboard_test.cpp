/*
 * Drives the keyboard through a headless engine: a test changes simulated keys, runs
 * `engine.Frame()` and then reads the key tables by USB HID usage. A key change shows only after
 * the next frame, so the order of key calls and frames is what each fixture test really describes.
 * The table test needs no engine and compares the key-code table with the platform's own key
 * table. The later tests cover shared entries, a tap between two frames, and reads that fail
 * through lost focus or an injected fault.
 */
#include "engine/input/QyKeyboard.h"

#include <gtest/gtest.h>

#include "engine/input/QyInputManager.h"
#include "platform/HidUsages.h"
#include "platform/KeyCodeTable.h"
#include "tests/support/HeadlessInputEngine.h"

namespace {

using platform::hid::kA, platform::hid::kEscape, platform::hid::kLeftCtrl, platform::hid::kPause;
using platform::hid::kAudioMute;  // no usage below 256 at all
using platform::hid::kF13;        // a usage the key-code table does not reach
using platform::hid::kVolumeUp;   // another one

// Each test gets its own engine with one attached keyboard. `keyboard` points into the manager's
// slot and is not owned, so it is good only as long as `engine` is.
class QyKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.IsReady());
    ASSERT_EQ(engine.InitInput(), 1);
    // The count must be checked before the cast below: a slot without a device holds the null
    // device, which is no `QyKeyboard`.
    ASSERT_EQ(engine.Manager().GetKeyboardCount(), 1u);
    keyboard = static_cast<QyKeyboard*>(engine.Manager().GetKeyboardSlot(0));
    ASSERT_EQ(keyboard->GetKind(), QY_INPUT_DEVICE_KEYBOARD);
  }

  HeadlessInputEngine engine;
  QyKeyboard* keyboard = nullptr;
};

TEST(QyKeyboardTableTest, HoldsTheHundredAndFivePairsOfThePlatformsKeyTable) {
  const std::uint8_t* table = QyKeyboard::GetKeyCodeTable();
  int pairs = 0;
  for (int code = 0; code < 256; ++code) {
    // Zero marks a code without a key, so it is left out of the count and never looked up on the
    // platform.
    if (table[code] == 0) continue;
    ++pairs;
    // The platform names the same key by the same two numbers...
    const platform::KeyCodes* key = platform::KeyCodeTable::FromScancode(table[code]);
    ASSERT_NE(key, nullptr) << "code " << code;
    EXPECT_EQ(key->hidUsage, table[code]) << "code " << code;
    EXPECT_EQ(key->directInput, code) << "usage " << int{table[code]};
    // ...and every key with that DirectInput code is the same key to the engine.
    const platform::KeyCodes* byCode =
        platform::KeyCodeTable::FromDirectInput(static_cast<std::uint8_t>(code));
    ASSERT_NE(byCode, nullptr) << "code " << code;
    EXPECT_EQ(byCode->directInput, code);
  }
  EXPECT_EQ(pairs, 105);
  // The ISO keyboard's key beside Return shares the US backslash key's code.
  EXPECT_EQ(platform::KeyCodeTable::FromScancode(platform::hid::kBackslash)->directInput, 43);
  EXPECT_EQ(table[1], 41);     // Escape
  EXPECT_EQ(table[197], 72);   // Pause
  EXPECT_EQ(table[221], 101);  // Application
  // A code inside the range that has no key reads 0.
  EXPECT_EQ(table[84], 0);
}

// One press gives one pressed edge and one released edge, however long the key is held. The rows
// of `expected` are the frames: down in frames 0 to 2, up from frame 3, where `previous` is still
// 1 and so gives the release.
TEST_F(QyKeyboardTest, KeyHeldForThreeFramesIsPressedOnceAndReleasedAfter) {
  engine.Input().SetKey(kA, true);
  struct Frame {
    std::uint32_t current, previous, pressed, released;
  } expected[] = {{1, 0, 1, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}};
  for (int frame = 0; frame < 5; ++frame) {
    // Changed before the frame runs, so frame 3 is already the first one that sees the key up.
    if (frame == 3) engine.Input().SetKey(kA, false);
    engine.Frame();
    EXPECT_EQ(keyboard->IsDown(kA), expected[frame].current) << frame;
    EXPECT_EQ(keyboard->WasDown(kA), expected[frame].previous) << frame;
    EXPECT_EQ(keyboard->WasPressed(kA), expected[frame].pressed) << frame;
    EXPECT_EQ(keyboard->WasReleased(kA), expected[frame].released) << frame;
  }
  EXPECT_EQ(keyboard->GetButtons(), 0u);  // a keyboard has no logical buttons
}

// Entry 0 is shared by the keys outside the table, so it stays held until the last of them goes
// up. Left Ctrl has an entry of its own and is not affected.
TEST_F(QyKeyboardTest, KeysWithoutAUsageInTheTableAllMarkEntryZero) {
  engine.Input().SetKey(kF13, true);
  engine.Input().SetKey(kAudioMute, true);
  engine.Input().SetKey(kLeftCtrl, true);
  engine.Frame();
  EXPECT_EQ(keyboard->IsDown(0), 1u);
  EXPECT_EQ(keyboard->IsDown(kF13), 0u);
  EXPECT_EQ(keyboard->IsDown(kLeftCtrl), 1u);
  engine.Input().SetKey(kF13, false);
  engine.Frame();
  EXPECT_EQ(keyboard->IsDown(0), 1u);  // the mute key still holds it
  EXPECT_EQ(keyboard->WasReleased(0), 0u);
  engine.Input().SetKey(kAudioMute, false);
  // One unlisted key goes up and another goes down before the same frame, so entry 0 passes from
  // one to the other without a released edge.
  engine.Input().SetKey(kVolumeUp, true);
  engine.Frame();
  EXPECT_EQ(keyboard->IsDown(0), 1u);
  engine.Input().SetKey(kVolumeUp, false);
  engine.Frame();
  EXPECT_EQ(keyboard->IsDown(0), 0u);
  EXPECT_EQ(keyboard->WasReleased(0), 1u);
}

// The key tables and the snapshot must agree about a shared code: usage 49 is counted as usage 50
// in the one and lands on code 0x2B in the other.
TEST_F(QyKeyboardTest, KeySendingTheCodeOfATableKeyCountsAsThatKey) {
  constexpr platform::Scancode kUsBackslash = platform::hid::kBackslash, kIsoHash = platform::hid::kNonUsHash;
  engine.Input().SetKey(kUsBackslash, true);
  engine.Frame();
  EXPECT_EQ(keyboard->IsDown(kIsoHash), 1u);
  EXPECT_EQ(keyboard->IsDown(kUsBackslash), 0u);
  EXPECT_EQ(keyboard->IsDown(0), 0u);

  platform::KeyboardState state;
  state.keys[kUsBackslash] = 0x80;
  state.keys[kA] = 0x80;
  state.keys[kF13] = 0x80;
  // Left uninitialised on purpose of the count below: it comes to 2 only if the function writes
  // all 256 bytes. Three keys are held, but F13 has no code and leaves no mark.
  std::uint8_t snapshot[256];
  QyKeyboard::ToKeyCodeSnapshot(state, snapshot);
  int held = 0;
  for (std::uint8_t byte : snapshot) held += byte != 0;
  EXPECT_EQ(held, 2);
  EXPECT_EQ(snapshot[0x2B], 0x80);
  EXPECT_EQ(snapshot[0x1E], 0x80);  // A
}

// The key is up again before the frame reads it, so the first frame has to report a press that the
// current state no longer shows. The second frame then gives the normal release.
TEST_F(QyKeyboardTest, PauseTappedBetweenTwoFramesCountsAsHeldForOne) {
  engine.Input().SetKey(kPause, true);
  engine.Input().SetKey(kPause, false);
  engine.Frame();
  EXPECT_EQ(keyboard->IsDown(QyKeyboard::PAUSE_USAGE), 1u);
  EXPECT_EQ(keyboard->WasPressed(QyKeyboard::PAUSE_USAGE), 1u);
  engine.Frame();
  EXPECT_EQ(keyboard->IsDown(QyKeyboard::PAUSE_USAGE), 0u);
  EXPECT_EQ(keyboard->WasReleased(QyKeyboard::PAUSE_USAGE), 1u);
}

// Escape goes up while the window is in the background. The tables can't show that until a read
// succeeds, so the release arrives two frames after the switch back.
TEST_F(QyKeyboardTest, FailedReadKeepsTheKeyTablesAndTheNextFocusReacquires) {
  engine.Input().SetKey(kEscape, true);
  engine.Frame();
  ASSERT_EQ(keyboard->IsDown(kEscape), 1u);
  EXPECT_EQ(keyboard->IsConnected(), 1u);

  engine.SwitchAway();
  engine.Frame();  // input lost: every table as it was
  EXPECT_EQ(keyboard->IsDown(kEscape), 1u);
  // The edge tables are not recomputed on a failed read either, so the press of the last good
  // frame is still reported.
  EXPECT_EQ(keyboard->WasPressed(kEscape), 1u);
  EXPECT_EQ(keyboard->IsConnected(), 0u);
  engine.Input().SetKey(kEscape, false);
  engine.Frame();  // still in the background
  EXPECT_EQ(keyboard->IsDown(kEscape), 1u);

  engine.SwitchBack();
  engine.Frame();  // this read fails too, then reacquires
  EXPECT_EQ(keyboard->IsConnected(), 0u);
  EXPECT_EQ(keyboard->IsDown(kEscape), 1u);
  // The frame before only reacquired the device; this is the first read that succeeds, and it
  // compares the new state with the tables kept from before the switch.
  engine.Frame();
  EXPECT_EQ(keyboard->IsConnected(), 1u);
  EXPECT_EQ(keyboard->IsDown(kEscape), 0u);
  EXPECT_EQ(keyboard->WasReleased(kEscape), 1u);
}

// The fault makes the read fail without any loss of focus. The held key stays in the key tables,
// while the logical buttons and axes read 0.
TEST_F(QyKeyboardTest, ReadFaultClearsOnlyTheLogicalModel) {
  engine.Input().SetKey(kA, true);
  engine.Frame();
  engine.Input().SetFault(platform::InputHub::KEYBOARD_INSTANCE, platform::InputFault::Read, true);
  engine.Frame();
  EXPECT_EQ(keyboard->IsDown(kA), 1u);
  EXPECT_EQ(keyboard->GetButtons(), 0u);
  EXPECT_EQ(keyboard->GetAxis(0), 0.0f);
}

}  // namespace
