/*
 * Drives a keyboard controller through a headless input engine. Each test sets keys on the engine,
 * calls Update, then reads the outcome from the key inputs and from the controller's activity,
 * idle time and key table. A change made on the engine is followed by an Update before it is
 * checked. The last test needs no key at all: it expects the constructor to report a missing
 * window.
 */
#include "xq/input/XQControllerDIKeyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/HidUsages.h"
#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/input/XQControllerManagerDI.h"
#include "xq/input/XQInputDIKey.h"

namespace {

using platform::hid::kA, platform::hid::kEscape, platform::hid::kF13;
// The engine takes the keys as kA and kEscape, the controller as these key codes, so a test of
// either key needs both numbers.
constexpr std::uint32_t kCodeA = 0x1E, kCodeEscape = 0x01;
constexpr std::uint32_t kKeyboardFlags = XQ_DISCL_NONEXCLUSIVE | XQ_DISCL_FOREGROUND | XQ_DISCL_NOWINKEY;

class XQControllerDIKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.IsReady()); }

  // Declared before the manager because members are built in order and the manager's constructor
  // takes its devices from the platform in force. Destruction runs the other way, so the devices
  // outlast the manager.
  HeadlessInputEngine engine;
  XQControllerManagerDI manager;
};

TEST_F(XQControllerDIKeyboardTest, KeyHeldForThreeUpdatesIsNewlyActiveInTheFirstOnly) {
  XQControllerDIKeyboard keyboard(&engine.Window(), kKeyboardFlags);
  XQInputDIKey* a = keyboard.AddKey("A", kCodeA);
  ASSERT_NE(a, nullptr);
  engine.Input().SetKey(kA, true);
  for (int update = 0; update < 3; ++update) {
    keyboard.Update(0.1f);
    EXPECT_TRUE(a->IsActive(false)) << update;
    // Before update 0 the key was up, so its consumed mark is 0 and the press is new. Updates 1
    // and 2 find it already down and set the mark to 1.
    EXPECT_EQ(a->IsActive(true), update == 0) << update;
    EXPECT_EQ(a->GetValue(), 1.0f);
  }
  engine.Input().SetKey(kA, false);
  keyboard.Update(0.1f);
  EXPECT_FALSE(a->IsActive(false));
  EXPECT_EQ(a->GetValue(), 0.0f);
}

TEST_F(XQControllerDIKeyboardTest, ActivityIdleTimeAndFirstPressedKey) {
  XQControllerDIKeyboard keyboard(&engine.Window(), kKeyboardFlags);
  keyboard.Update(0.25f);
  keyboard.Update(0.5f);
  EXPECT_FALSE(keyboard.IsActive());
  EXPECT_FLOAT_EQ(keyboard.GetIdleTime(), 0.75f);
  EXPECT_EQ(keyboard.GetFirstPressedKey(), -1);

  engine.Input().SetKey(kA, true);
  engine.Input().SetKey(kEscape, true);
  keyboard.Update(0.25f);
  EXPECT_TRUE(keyboard.IsActive());
  EXPECT_EQ(keyboard.GetIdleTime(), 0.0f);
  // Both keys are down and A was set first, yet 0x01 is reported rather than 0x1E: the order of
  // pressing does not decide.
  EXPECT_EQ(keyboard.GetFirstPressedKey(), static_cast<std::int32_t>(kCodeEscape));
  EXPECT_EQ(keyboard.GetKeyState()[kCodeA], 0x80);

  // A key without a key code counts for nothing.
  engine.Input().SetKey(kA, false);
  engine.Input().SetKey(kEscape, false);
  engine.Input().SetKey(kF13, true);
  keyboard.Update(0.25f);
  EXPECT_FALSE(keyboard.IsActive());
  EXPECT_EQ(keyboard.GetFirstPressedKey(), -1);
  keyboard.ResetIdleTime();
  EXPECT_EQ(keyboard.GetIdleTime(), 0.0f);
}

TEST_F(XQControllerDIKeyboardTest, InTheBackgroundNoKeyIsDownAndIdleTimeGrows) {
  XQControllerDIKeyboard keyboard(&engine.Window(), kKeyboardFlags);
  XQInputDIKey* a = keyboard.AddKey("A", kCodeA);
  engine.Input().SetKey(kA, true);
  keyboard.Update(0.1f);
  ASSERT_TRUE(a->IsActive(false));
  engine.SwitchAway();
  // A is still held on the engine here; two updates of 0.5 bring the idle time to 1.0.
  keyboard.Update(0.5f);
  keyboard.Update(0.5f);
  EXPECT_FALSE(a->IsActive(false));
  EXPECT_FALSE(keyboard.IsActive());
  EXPECT_FLOAT_EQ(keyboard.GetIdleTime(), 1.0f);
  engine.SwitchBack();
  keyboard.Update(0.1f);
  // The key was held throughout, but the background updates left it inactive, so its return counts
  // as a new press.
  EXPECT_TRUE(a->IsActive(true));
}

TEST_F(XQControllerDIKeyboardTest, KeyCodeBeyondTheTableIsNeverPressed) {
  XQControllerDIKeyboard keyboard(&engine.Window(), kKeyboardFlags);
  // The code is 286, which would become 0x1E if cut to eight bits. Holding A therefore shows that
  // such a code is refused and not wrapped.
  XQInputDIKey* key = keyboard.AddKey("Odd", 256 + kCodeA);
  engine.Input().SetKey(kA, true);
  keyboard.Update(0.1f);
  EXPECT_FALSE(key->IsPressed());
  // A new code takes effect at the next Update, without adding the key again.
  key->SetKeyCode(kCodeA);
  keyboard.Update(0.1f);
  EXPECT_TRUE(key->IsPressed());
  EXPECT_EQ(keyboard.GetKeyCount(), 1u);
}

TEST_F(XQControllerDIKeyboardTest, AControllerNeedsAWindow) {
  // Turns a fatal report into an exception while in scope, so the constructor's failed assertion
  // lands in the catch below.
  ScopedThrowingFatalReporter reporter;
  std::string message;
  try {
    XQControllerDIKeyboard keyboard(nullptr, kKeyboardFlags);
  } catch (const QyFatalException& e) {
    message = e.what();
  }
  EXPECT_EQ(message, "Assert failure: (hr == S_OK)");
}

}  // namespace
