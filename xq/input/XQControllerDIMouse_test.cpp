/*
 * Moves a simulated mouse on the headless engine and checks what the controller passes on to its
 * button, axis and wheel inputs. The tests cover normal input, the window in the background, a
 * mouse without some axes, and the assertions. Settings that shape the device are made before the
 * controller is built, while faults can be switched during a test.
 */
#include "xq/input/XQControllerDIMouse.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/input/XQControllerManagerDI.h"
#include "xq/input/XQInputDIMouseAxis.h"
#include "xq/input/XQInputDIMouseButton.h"
#include "xq/input/XQInputDIMouseWheel.h"

namespace {

constexpr std::uint32_t kMouseFlags = XQ_DISCL_NONEXCLUSIVE | XQ_DISCL_FOREGROUND;

class XQControllerDIMouseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.IsReady()); }

  // Comes before the manager, which takes the engine's devices when it is built.
  HeadlessInputEngine engine;
  XQControllerManagerDI manager;
};

TEST_F(XQControllerDIMouseTest, ButtonsAxesAndWheelFollowTheMouse) {
  XQControllerDIMouse mouse(&engine.Window(), kMouseFlags);
  ASSERT_EQ(mouse.GetAxisObjects().size(), 3u);
  XQInputDIMouseButton* left = mouse.AddButton("Left", 0);
  XQInputDIMouseButton* right = mouse.AddButton("Right", 1);
  XQInputDIMouseAxis* x = mouse.AddAxis("X", platform::InputObjectType::XAxis);
  XQInputDIMouseAxis* y = mouse.AddAxis("Y", platform::InputObjectType::YAxis);
  XQInputDIMouseWheel* wheel = mouse.AddWheel("Wheel");
  ASSERT_NE(x, nullptr);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(x->GetOffset(), 0);
  EXPECT_EQ(y->GetOffset(), 4);
  EXPECT_EQ(wheel->GetGranularity(), 120u);

  mouse.Update(0.1f);  // acquires, nothing moved yet
  engine.Input().MoveMouse(5, -3);
  engine.Input().TurnWheel(1);
  engine.Input().SetMouseButton(1, true);
  mouse.Update(0.1f);
  EXPECT_EQ(left->GetValue(), -1.0f);  // released
  EXPECT_EQ(right->GetValue(), 1.0f);
  EXPECT_TRUE(right->IsActive(true));
  EXPECT_EQ(x->GetValue(), 5.0f);
  EXPECT_EQ(y->GetValue(), -3.0f);
  // The value counts turns of the wheel: one turn gives 1.0 with a granularity of 120.
  EXPECT_EQ(wheel->GetValue(), 1.0f);
  EXPECT_TRUE(wheel->IsActive(true));

  mouse.Update(0.1f);  // the button held on, nothing moved
  // Still down, but the mark taken at the start of this update is now 1, so the press is no longer
  // new. Movement is relative and falls back to 0 by itself.
  EXPECT_FALSE(right->IsActive(true));
  EXPECT_TRUE(right->IsActive(false));
  EXPECT_EQ(x->GetValue(), 0.0f);
  EXPECT_FALSE(wheel->IsActive(false));
}

TEST_F(XQControllerDIMouseTest, InTheBackgroundThereIsNoInput) {
  XQControllerDIMouse mouse(&engine.Window(), kMouseFlags);
  XQInputDIMouseButton* left = mouse.AddButton("Left", 0);
  XQInputDIMouseAxis* x = mouse.AddAxis("X", platform::InputObjectType::XAxis);
  mouse.Update(0.1f);
  engine.Input().SetMouseButton(0, true);
  engine.Input().MoveMouse(4, 0);
  mouse.Update(0.1f);
  // Proves that input arrives in the foreground; without this the zeros expected below could pass
  // for the wrong reason.
  ASSERT_TRUE(left->IsPressed());
  ASSERT_EQ(x->GetMovement(), 4);
  engine.SwitchAway();
  // The button is never released on the engine, and the mouse moves again. Both must be dropped
  // because an update without a successful read gives each input its resting value.
  engine.Input().MoveMouse(4, 0);
  mouse.Update(0.1f);
  EXPECT_FALSE(left->IsPressed());
  EXPECT_EQ(x->GetMovement(), 0);
}

TEST_F(XQControllerDIMouseTest, AxesTheMouseLacksGiveNoInput) {
  // Has to precede the controller, whose constructor copies the axis objects once.
  engine.Input().SetMouseShape(2, false);
  XQControllerDIMouse mouse(&engine.Window(), kMouseFlags);
  EXPECT_EQ(mouse.AddAxis("Twist", platform::InputObjectType::RzAxis), nullptr);
  EXPECT_EQ(mouse.AddWheel("Wheel"), nullptr);
  EXPECT_EQ(XQControllerDIMouse::OffsetOf(platform::InputObjectType::RzAxis), -1);
  // The offset depends on the type alone, so ZAxis gives 8 even for this mouse, which has just
  // been refused a wheel.
  EXPECT_EQ(XQControllerDIMouse::OffsetOf(platform::InputObjectType::ZAxis), 8);
}

TEST_F(XQControllerDIMouseTest, AssertionsAndPropertyFailure) {
  XQControllerDIMouse mouse(&engine.Window(), kMouseFlags);
  // Ids run from 0 to 7: 8 is the first refused and 7, tried next, the last accepted.
  EXPECT_EQ(QyFatalTextOf([&] { mouse.AddButton("Ninth", 8); }), "Assert failure: (id < 8)");
  EXPECT_EQ(QyFatalTextOf([&] { mouse.AddButton("Last", 7); }), "");
  engine.Input().SetFault(platform::InputHub::MOUSE_INSTANCE, platform::InputFault::Granularity, true);
  EXPECT_EQ(QyFatalTextOf([&] { mouse.AddWheel("Wheel"); }),
            "DirectInput: GetDevice()->GetProperty() failed!");
  engine.Input().SetFault(platform::InputHub::MOUSE_INSTANCE, platform::InputFault::Granularity, false);
  // Succeeds only because the failed attempt stored no wheel; otherwise the assertion against a
  // second wheel would fire here rather than on the next line.
  ASSERT_NE(mouse.AddWheel("Wheel"), nullptr);
  EXPECT_EQ(QyFatalTextOf([&] { mouse.AddWheel("Again"); }), "Assert failure: (!m_wheelInput)");
}

}  // namespace
