/*
 * Tests the joystick controller on gamepads attached through the fixture's input engine. One test
 * opens a controller found in the manager's list and reads its counts and names; the other asks
 * for things the controller lacks and compares the reported texts.
 */
#include "xq/input/XQControllerDIJoystick.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/input/XQControllerManagerDI.h"

namespace {

constexpr std::uint32_t kJoystickFlags = XQ_DISCL_NONEXCLUSIVE | XQ_DISCL_FOREGROUND;

class XQControllerDIJoystickTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs on an engine that is
  // not ready.
  void SetUp() override { ASSERT_TRUE(engine.IsReady()); }

  HeadlessInputEngine engine;
};

TEST_F(XQControllerDIJoystickTest, NamesTheAxesAndButtonsOfAListedController) {
  engine.Input().AttachGamepad("Wheel", 7, 3, 1);
  XQControllerManagerDI manager;
  ASSERT_EQ(manager.GetControllerInfoCount(), 1u);
  XQControllerDIJoystick stick(&engine.Window(), manager.GetControllerInfo(0)->m_instance, kJoystickFlags);
  EXPECT_EQ(stick.GetCapabilities().axes, 7u);
  EXPECT_EQ(stick.GetCapabilities().buttons, 3u);

  struct AxisCase {
    platform::InputObjectType type;
    std::u16string name;
  } axes[] = {
      {platform::InputObjectType::XAxis, u"X Axis"},
      {platform::InputObjectType::YAxis, u"Y Axis"},
      {platform::InputObjectType::RzAxis, u"Z Rotation"},
      {platform::InputObjectType::Slider, u"Slider 0"},
  };
  for (const AxisCase& c : axes) EXPECT_EQ(stick.GetAxisName(c.type), c.name);
  EXPECT_EQ(stick.GetButtonName(0), u"Button 0");
  EXPECT_EQ(stick.GetButtonName(2), u"Button 2");
  stick.Update(0.1f);  // reads nothing
  // Update leaves the base class's active flag at its initial 0.
  EXPECT_FALSE(stick.IsActive());
}

TEST_F(XQControllerDIJoystickTest, QueriesBeyondTheControllerFailTheirAssertions) {
  const std::uint64_t pad = engine.Input().AttachGamepad("Pad", 2, 2, 0);
  XQControllerManagerDI manager;
  XQControllerDIJoystick stick(&engine.Window(), pad, kJoystickFlags);
  // An empty message means that the query must pass without a report.
  struct Case {
    std::function<void()> query;
    std::string message;
  } cases[] = {
      {[&] { stick.GetAxisName(platform::InputObjectType::ZAxis); }, "Assert failure: (axis >= 0)"},
      {[&] { stick.GetButtonName(2); }, "Assert failure: (i < m_deviceCapabilities.dwButtons)"},
      {[&] { stick.GetButtonName(0xFFFFFFFF); }, "Assert failure: (i < m_deviceCapabilities.dwButtons)"},
      {[&] { stick.GetButtonName(1); }, ""},
  };
  // Index 2 is already out of range on a pad with two buttons; index 1 is the last valid one.
  for (const Case& c : cases) EXPECT_EQ(QyFatalTextOf(c.query), c.message);

  // A controller that has gone cannot be opened.
  engine.Input().DetachGamepad(pad);
  // The controller is built inside the lambda so that QyFatalTextOf sees the report from its base
  // constructor.
  EXPECT_EQ(QyFatalTextOf([&] { XQControllerDIJoystick gone(&engine.Window(), pad, kJoystickFlags); }),
            "Assert failure: (hr == S_OK)");
}

}  // namespace
