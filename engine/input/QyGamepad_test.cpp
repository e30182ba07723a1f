/*
 * Drives the gamepad through the input manager on a headless platform with simulated controllers.
 * A test attaches a controller, starts the input manager, sets object values and steps a frame,
 * which polls the device; the raw and logical results are then compared. Faults and special ranges
 * are set before the manager starts, because the gamepad reads them while it is being created.
 */
#include "engine/input/QyGamepad.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/QyInputManager.h"
#include "tests/support/HeadlessInputEngine.h"

namespace {

class QyGamepadTest : public ::testing::Test {
 protected:
  // Attaches one controller and starts the input manager on it.
  QyGamepad* Start(const char* name, std::uint32_t axes, std::uint32_t buttons, std::uint32_t povs) {
    EXPECT_TRUE(engine.IsReady());
    pad = engine.Input().AttachGamepad(name, axes, buttons, povs);
    EXPECT_EQ(engine.InitInput(), 1);
    EXPECT_EQ(engine.Manager().GetGamepadCount(), 1u);
    // The cast relies on the count of 1 checked above: without a gamepad the slot would hold the
    // null device.
    return static_cast<QyGamepad*>(engine.Manager().GetGamepadSlot(0));
  }

  // Objects are numbered axes first, then buttons, then hats. With 4 axes and 12 buttons, button 1
  // is object 5 and the hat is object 16.
  void Set(std::uint32_t object, std::int32_t value) { engine.Input().SetGamepadValue(pad, object, value); }

  HeadlessInputEngine engine;
  std::uint64_t pad = 0;
};

TEST_F(QyGamepadTest, PointOfViewSetsItsDirectionBitsAndAngle) {
  QyGamepad* gamepad = Start("Hat", 0, 0, 1);
  ASSERT_NE(gamepad, nullptr);
  EXPECT_EQ(gamepad->GetAxisNames().GetCount(), 1);
  EXPECT_STREQ(gamepad->GetAxisNames()[0].GetText(), "Hat Switch 0-Angle");
  ASSERT_EQ(gamepad->GetButtonNames().GetCount(), 4);
  EXPECT_STREQ(gamepad->GetButtonNames()[3].GetText(), "Hat Switch 0-Left");

  constexpr std::uint32_t up = 1, right = 2, down = 4, left = 8;
  const struct {
    std::uint32_t value;
    std::uint32_t bits;
    float axis;
  } cases[] = {
      {0, up, 0.0f},
      {4500, up | right, 0.125f},  // a diagonal boundary sets two bits
      {9000, right, 0.25f},
      {13500, right | down, 0.375f},
      {18000, down, 0.5f},
      {22500, down | left, 0.625f},
      {27000, left, 0.75f},
      {31500, left | up, 0.875f},
      {35999, up, 35999.0f / 36000.0f},
      {0xFFFF, 0, 1.0f},      // centred
      {0xFFFFFFFF, 0, 1.0f},  // centred as well: the low 16 bits decide
      {0x1FFFF, 0, 1.0f},
      {40000, up, 40000.0f / 36000.0f},  // past a full turn reads as up
  };
  for (const auto& c : cases) {
    // 0xFFFFFFFF goes in as -1, and DecodeState turns it back into the same unsigned value.
    Set(0, static_cast<std::int32_t>(c.value));
    engine.Frame();
    EXPECT_EQ(gamepad->GetRawButtons(), c.bits) << c.value;
    EXPECT_FLOAT_EQ(gamepad->GetRawAxis(0), c.axis) << c.value;
  }
}

TEST_F(QyGamepadTest, AxesAreScaledOverTheirRange) {
  QyGamepad* gamepad = Start("Sticks", 3, 0, 0);
  EXPECT_FLOAT_EQ(gamepad->GetAxisMinimum(0), -32768.0f);
  EXPECT_FLOAT_EQ(gamepad->GetAxisRange(0), 65535.0f);
  Set(0, -32768);
  Set(1, 0);
  Set(2, 32767);
  engine.Frame();
  EXPECT_FLOAT_EQ(gamepad->GetRawAxis(0), 0.0f);
  // Zero lies just above the middle, since the range -32768 to 32767 has one more step below it
  // than above.
  EXPECT_FLOAT_EQ(gamepad->GetRawAxis(1), 32768.0f / 65535.0f);
  EXPECT_FLOAT_EQ(gamepad->GetRawAxis(2), 1.0f);
}

TEST_F(QyGamepadTest, RangeOfZeroGivesZeroAndAnUnreadableRangeIsZeroTo0xFFFF) {
  ASSERT_TRUE(engine.IsReady());
  pad = engine.Input().AttachGamepad("Odd", 2, 0, 0);
  // Minimum and maximum are both 7, so the value 9 set below would be divided by a range of 0; the
  // result has to be 0 instead.
  engine.Input().SetGamepadRange(pad, 0, 7, 7);
  const std::uint64_t second = engine.Input().AttachGamepad("Unreadable", 1, 0, 0);
  engine.Input().SetFault(second, platform::InputFault::Range, true);
  ASSERT_EQ(engine.InitInput(), 1);
  auto* odd = static_cast<QyGamepad*>(engine.Manager().GetGamepadSlot(0));
  auto* unreadable = static_cast<QyGamepad*>(engine.Manager().GetGamepadSlot(1));
  Set(0, 9);
  Set(1, 32767);
  engine.Input().SetGamepadValue(second, 0, 0xFFFF);
  engine.Frame();
  EXPECT_FLOAT_EQ(odd->GetAxisRange(0), 0.0f);
  EXPECT_FLOAT_EQ(odd->GetRawAxis(0), 0.0f);
  EXPECT_FLOAT_EQ(odd->GetRawAxis(1), 1.0f);
  EXPECT_FLOAT_EQ(unreadable->GetAxisMinimum(0), 0.0f);
  EXPECT_FLOAT_EQ(unreadable->GetAxisRange(0), 65535.0f);
  // 0xFFFF over the fallback range is 65535 / 65535.
  EXPECT_FLOAT_EQ(unreadable->GetRawAxis(0), 1.0f);
}

TEST_F(QyGamepadTest, MapIsChosenByTheProductName) {
  const struct {
    const char* name;
    const QyGamepad::ControlMap* map;
  } cases[] = {
      {"Dual PSX-USB Adaptor", &QyGamepad::MapA()},
      {"dual psx-usb", &QyGamepad::MapA()},
      {"3 axis 12 button joystick", &QyGamepad::MapB()},
      {"3 AXIS 16", &QyGamepad::MapB()},
      {"3 axis", &QyGamepad::DefaultMap()},  // shorter than the seven characters
      {"Gamepad Dual PSX-USB", &QyGamepad::DefaultMap()},
      {"", &QyGamepad::DefaultMap()},
      {nullptr, &QyGamepad::DefaultMap()},
  };
  // Addresses are compared, as SelectMap returns a reference to one of three fixed maps.
  for (const auto& c : cases) EXPECT_EQ(&QyGamepad::SelectMap(c.name), c.map) << (c.name ? c.name : "null");
  EXPECT_EQ(QyGamepad::DefaultMap().buttonCount, 16u);
  EXPECT_EQ(QyGamepad::MapA().buttonCount, 16u);
  // One entry fewer than the others, as raw 0x800 is not mapped.
  EXPECT_EQ(QyGamepad::MapB().buttonCount, 15u);
  EXPECT_EQ(QyGamepad::MapB().axisCount, 3u);
}

TEST_F(QyGamepadTest, TwelveButtonPadWithAHatThroughTheDefaultMapAndSticks) {
  QyGamepad* gamepad = Start("Generic Pad", 4, 12, 1);
  EXPECT_EQ(gamepad->GetButtonMapCount(), 16u);
  EXPECT_EQ(gamepad->GetAxisMapCount(), 4u);
  ASSERT_EQ(gamepad->GetTransformCount(), 6u);
  EXPECT_EQ(gamepad->GetTransform(1).type, static_cast<std::uint32_t>(QY_AXIS_INVERT));
  EXPECT_EQ(gamepad->IsConnected(), 1u);

  // Sticks at rest, the hat pushed up, buttons 1 and 10 down.
  Set(4 + 1, 0x80);
  Set(4 + 10, 0x80);
  Set(16, 0);
  engine.Frame();
  // The hat's bits follow the twelve buttons, so up is bit 12: 0x1000 + 0x400 (button 10) + 0x2
  // (button 1).
  EXPECT_EQ(gamepad->GetRawButtons(), 0x1402u);
  // Through the default map raw 0x2 gives 0x80, 0x400 gives 0x200 and 0x1000 gives 0x1.
  EXPECT_EQ(gamepad->GetButtons(), 0x80u | 0x200u | 0x1u);
  // At rest the raw value is 32768 / 65535, slightly off the middle; the dead zone brings the
  // sticks to exactly 0.
  for (std::uint32_t axis = 0; axis < 5; ++axis) EXPECT_FLOAT_EQ(gamepad->GetAxis(axis), 0.0f) << axis;

  // Raw axis 0 at its end: logical axis 1, the second of the first stick,
  // which comes out inverted.
  Set(0, 32767);
  engine.Frame();
  EXPECT_NEAR(gamepad->GetAxis(0), 0.0f, 1e-4f);
  EXPECT_NEAR(gamepad->GetAxis(1), -1.0f, 1e-4f);
  // The buttons are still held from the frame before, so none counts as newly pressed.
  EXPECT_EQ(gamepad->GetPressed(), 0u);

  // Map A on a pad of the same shape swaps raw 0x200 and 0x400.
  EXPECT_EQ(QyGamepad::MapA().buttons[9].logicalBits, 0x400u);
}

// With 40 axes the first 32 are kept and axes 32 to 39 dropped, yet button 29 must still be read
// from its own place, object 69.
TEST_F(QyGamepadTest, ObjectsBeyondThirtyTwoAxesOrBitsAreLeftOut) {
  QyGamepad* gamepad = Start("Huge", 40, 30, 2);
  EXPECT_EQ(gamepad->GetAxisNames().GetCount(), 32);  // the hats find no axis left
  EXPECT_EQ(gamepad->GetButtonNames().GetCount(), 30);
  Set(39, 32767);
  Set(40 + 29, 0x80);
  engine.Frame();
  EXPECT_EQ(gamepad->GetRawButtons(), 0x20000000u);
  // Axis 31 still rests at 0: the value given to the dropped object 39 has not landed in the last
  // axis.
  EXPECT_FLOAT_EQ(gamepad->GetRawAxis(31), 32768.0f / 65535.0f);
}

TEST_F(QyGamepadTest, HatPastBitThirtyOneKeepsOnlyTheBitsThatFit) {
  // 30 buttons, then two hats: the first at bits 30-33, the second at 34-37.
  QyGamepad* gamepad = Start("Many", 0, 30, 2);
  EXPECT_EQ(gamepad->GetAxisNames().GetCount(), 2);
  // 30 buttons and four names for each hat make 38, though only bits 0 to 31 can be set.
  EXPECT_EQ(gamepad->GetButtonNames().GetCount(), 38);
  Set(30, 4500);    // up and right: bits 30 and 31
  Set(31, 18000);  // down: no room
  engine.Frame();
  EXPECT_EQ(gamepad->GetRawButtons(), 0xC0000000u);
  // The second hat has no bits left but keeps its axis: 18000 / 36000 is 0.5.
  EXPECT_FLOAT_EQ(gamepad->GetRawAxis(1), 0.5f);

  Set(30, 13500);  // right and down: bits 31 and 32
  engine.Frame();
  // Bit 31 remains, and bit 32 is dropped without wrapping round to bit 0.
  EXPECT_EQ(gamepad->GetRawButtons(), 0x80000000u);
}

TEST_F(QyGamepadTest, ButtonsPastThirtyTwoAreLeftOut) {
  QyGamepad* gamepad = Start("Buttons", 0, 40, 0);
  EXPECT_EQ(gamepad->GetButtonNames().GetCount(), 32);
  // Object 31 is the last button kept; the eight after it are pressed too and must leave no trace.
  for (std::uint32_t i = 31; i < 40; ++i) Set(i, 0x80);
  engine.Frame();
  EXPECT_EQ(gamepad->GetRawButtons(), 0x80000000u);
}

TEST_F(QyGamepadTest, UnreadableCountsLeaveAGamepadThatNeverReads) {
  ASSERT_TRUE(engine.IsReady());
  pad = engine.Input().AttachGamepad("Broken", 2, 2, 0);
  // Set before the start, since the counts are read once, in Create.
  engine.Input().SetFault(pad, platform::InputFault::Capabilities, true);
  ASSERT_EQ(engine.InitInput(), 1);
  ASSERT_EQ(engine.Manager().GetGamepadCount(), 1u);
  QyInputDevice* gamepad = engine.Manager().GetGamepadSlot(0);
  EXPECT_EQ(gamepad->GetAxisNames().GetCount(), 0);
  // Object 2 is the first button, after the two axes. Its press must not show, because no objects
  // were taken in.
  Set(2, 0x80);
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(gamepad->IsConnected(), 0u);
  EXPECT_EQ(gamepad->GetButtons(), 0u);
}

TEST_F(QyGamepadTest, DetachedOrBackgroundedControllerIsClearedAndNotConnected) {
  QyGamepad* gamepad = Start("Pad", 2, 4, 0);
  Set(2, 0x80);
  engine.Frame();
  // The name matches neither prefix, so the default map turns raw bit 0 into 0x10.
  ASSERT_EQ(gamepad->GetButtons(), 0x10u);
  engine.SwitchAway();
  engine.Frame();
  EXPECT_EQ(gamepad->IsConnected(), 0u);
  EXPECT_EQ(gamepad->GetButtons(), 0u);
  engine.SwitchBack();
  engine.Frame();
  EXPECT_EQ(gamepad->IsConnected(), 1u);
  // The simulated button was never let go, so it shows again as soon as Poll has acquired the
  // controller anew.
  EXPECT_EQ(gamepad->GetButtons(), 0x10u);
  engine.Input().DetachGamepad(pad);
  engine.Frame();
  EXPECT_EQ(gamepad->IsConnected(), 0u);
  EXPECT_EQ(gamepad->GetButtons(), 0u);
}

}  // namespace
