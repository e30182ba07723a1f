/*
 * Runs the PC mouse against a headless engine whose input the tests set by hand. A button or wheel
 * change goes into the simulated device, Frame carries it through the engine and the controller
 * manager, and the mouse controller is then read. The tests cover registration and the making
 * again of the device, the button and wheel values over successive frames, and the assert on a
 * missing manager.
 */
#include "game/input/ZORMouseControllerPC.h"

#include <gtest/gtest.h>

#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputManager.h"
#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/input/XQControllerDIMouse.h"
#include "xq/input/XQControllerManagerDI.h"

namespace {

class ZORMouseControllerPCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.IsReady());
    ASSERT_EQ(engine.InitInput(), 1);
  }
  // One frame: the engine polls its devices, the controllers read theirs.
  void Frame(ZORMouseController& mouse) {
    // The order matters: the mouse reads what the engine and the manager have just polled, so
    // updating it earlier would show it the frame before.
    engine.Frame();
    manager.Update(0.02f);
    mouse.Update();
  }

  HeadlessInputEngine engine;
  XQControllerManagerDI manager;
};

TEST_F(ZORMouseControllerPCTest, TheDeviceIsRegisteredAndThePositionCentred) {
  // The mouse is local to the test and so is destroyed before the fixture's manager, which its
  // destructor still uses.
  ZORMouseControllerPC mouse(0, &engine.Window(), &manager, 800, 600);
  EXPECT_EQ(mouse.GetX(), 400);
  EXPECT_EQ(mouse.GetY(), 300);
  EXPECT_TRUE(mouse.HasWheel());
  EXPECT_EQ(manager.GetControllerCount(), 1u);
  for (const char* name : {"mouse_x_axis", "mouse_y_axis", "mouse_wheel_axis", "leftButton", "rightButton"}) {
    EXPECT_NE(manager.FindInput(name), nullptr) << name;
  }
  XQControllerDIMouse* first = mouse.GetDevice();
  mouse.RecreateDevice();
  EXPECT_NE(mouse.GetDevice(), nullptr);
  // The count stays at 1 because the old controller was taken out before the new one was added.
  EXPECT_EQ(manager.GetControllerCount(), 1u);
  EXPECT_EQ(manager.GetController(0), mouse.GetDevice());
  (void)first;
}

TEST_F(ZORMouseControllerPCTest, ButtonsComeFromBitsFourAndFiveAndTheWheelIsPerFrame) {
  ZORMouseControllerPC mouse(0, &engine.Window(), &manager, 800, 600);
  Frame(mouse);
  engine.Input().SetMouseButton(0, true);
  engine.Input().TurnWheel(2);
  Frame(mouse);
  const QyInputDevice* engineMouse = QyInputManager::Find()->GetMouseSlot(0);
  ASSERT_NE(engineMouse->GetButtons() & QY_MOUSE_LEFT, 0u);
  EXPECT_TRUE(mouse.IsLeftDown());
  EXPECT_FALSE(mouse.WasLeftDown());
  EXPECT_FALSE(mouse.IsRightDown());
  // Left is bit 0, giving 1 here; after the swap to the right button below, bit 1 gives 2.
  EXPECT_EQ(mouse.GetButtons(), 1u);
  EXPECT_NE(mouse.GetWheel(), 0);
  EXPECT_EQ(mouse.GetX(), static_cast<std::int32_t>(engineMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X)));
  EXPECT_EQ(mouse.GetY(), static_cast<std::int32_t>(engineMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y)));

  engine.Input().SetMouseButton(0, false);
  engine.Input().SetMouseButton(1, true);
  Frame(mouse);
  EXPECT_FALSE(mouse.IsLeftDown());
  // The release shows as up now and down before, which is how a change of state can be told from a
  // steady one.
  EXPECT_TRUE(mouse.WasLeftDown());
  EXPECT_TRUE(mouse.IsRightDown());
  EXPECT_EQ(mouse.GetButtons(), 2u);
  EXPECT_EQ(mouse.GetWheel(), 0);  // the wheel turned in the frame before only
}

TEST_F(ZORMouseControllerPCTest, AControllerManagerIsRequired) {
  ScopedThrowingFatalReporter reporter;
  // The assert comes before the device is made, so its text is the first and only failure
  // reported.
  EXPECT_EQ(QyFatalTextOf([&] { ZORMouseControllerPC mouse(0, &engine.Window(), nullptr, 800, 600); }),
            "Assert failure: (pControllerManager)");
}

}  // namespace
