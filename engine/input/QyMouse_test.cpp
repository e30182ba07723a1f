/*
 * Checks the mouse in a headless engine: a test shapes or moves a simulated mouse, runs
 * `engine.Frame()` and compares the raw and the logical axes and buttons. `Start` attaches the
 * mouse and measures where the client area lies, so the tests can place the cursor in client
 * positions. The expected cursor values rest on a virtual screen of 1000 by 1000. Focus loss, an
 * empty client area and setting the position from code are covered as well.
 */
#include "engine/input/QyMouse.h"

#include <gtest/gtest.h>

#include "engine/input/QyInputManager.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "tests/support/HeadlessInputEngine.h"

namespace {

// Attaching is left to `Start` instead of a `SetUp`, because the number of buttons and the wheel
// must be chosen before the engine opens the mouse.
class QyMouseTest : public ::testing::Test {
 protected:
  // Attaches the mouse the test set up and finds it in slot 0.
  void Start() {
    ASSERT_TRUE(engine.IsReady());
    ASSERT_EQ(engine.InitInput(), 1);
    // Checked before the cast: without a mouse the slot holds the null device, which is not a
    // `QyMouse`.
    ASSERT_EQ(engine.Manager().GetMouseCount(), 1u);
    mouse = static_cast<QyMouse*>(engine.Manager().GetMouseSlot(0));
    ASSERT_EQ(mouse->GetKind(), QY_INPUT_DEVICE_MOUSE);
    client = engine.Window().ClientRect();
    // The client area's top-left corner on the screen.
    engine.Input().PlaceCursor(platform::Point{0, 0});
    const platform::Point corner = engine.Platform().input().CursorPosition(engine.Window());
    // The cursor is at screen (0, 0), so its client position is minus the corner. A corner at (8,
    // 30) reads as (-8, -30), and the negation gives it back.
    origin = platform::Point{-corner.x, -corner.y};
  }

  // Puts the cursor at a client position.
  void PlaceCursor(int x, int y) { engine.Input().PlaceCursor(platform::Point{origin.x + x, origin.y + y}); }

  HeadlessInputEngine engine;
  QyMouse* mouse = nullptr;
  platform::Rect client;
  platform::Point origin;
};

// Copies the names into standard strings so that a whole list, with its order and length, is
// compared in one check.
std::vector<std::string> Names(const QyStringArray& names) {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(names.GetCount()));
  for (int i = 0; i < names.GetCount(); ++i) out.push_back(names[i].GetText());
  return out;
}

// The order of the axis names is the order of the raw axes. Two position and motion pairs and the
// wheel make five names, just enough to keep all five axis entries.
TEST_F(QyMouseTest, NamesComeFromTheObjectsAndLimitTheMaps) {
  Start();
  EXPECT_EQ(Names(mouse->GetAxisNames()),
            (std::vector<std::string>{"X-axis-Abs", "X-axis-Rel", "Y-axis-Abs", "Y-axis-Rel", "Wheel"}));
  EXPECT_EQ(Names(mouse->GetButtonNames()),
            (std::vector<std::string>{"Button 0", "Button 1", "Button 2", "Button 3", "Button 4"}));
  EXPECT_EQ(mouse->GetButtonMapCount(), 5u);
  EXPECT_EQ(mouse->GetAxisMapCount(), 5u);
  EXPECT_EQ(mouse->GetTransformCount(), 0u);
  EXPECT_EQ(mouse->IsConnected(), 1u);
  EXPECT_STREQ(mouse->GetName().GetText(), "Mouse");
}

// The button names cap what is read: button 3 is down but there are only three names, so its bit
// never reaches the map. Button 2 still gives the middle button.
TEST_F(QyMouseTest, MouseWithThreeButtonsAndNoWheelKeepsFewerEntries) {
  engine.Input().SetMouseShape(3, false);
  Start();
  EXPECT_EQ(mouse->GetAxisNames().GetCount(), 4);
  EXPECT_EQ(mouse->GetButtonMapCount(), 3u);
  EXPECT_EQ(mouse->GetAxisMapCount(), 4u);  // no wheel entry
  engine.Input().SetMouseButton(3, true);   // a fourth button it does not have
  engine.Input().SetMouseButton(2, true);
  engine.Frame();
  EXPECT_EQ(mouse->GetButtons(), static_cast<std::uint32_t>(QY_MOUSE_MIDDLE));
}

// A quarter of the client width is 250 of 1000 units and half the height is 500. The same values
// must show in the raw axes and, in their other order, in the logical ones.
TEST_F(QyMouseTest, PollGivesCursorInVirtualScreenUnitsMovementWheelAndButtons) {
  Start();
  PlaceCursor(client.Width() / 4, client.Height() / 2);
  engine.Input().MoveMouse(12, -7);
  engine.Input().TurnWheel(-2);
  engine.Input().SetMouseButton(0, true);
  engine.Input().SetMouseButton(4, true);
  engine.Frame();
  EXPECT_FLOAT_EQ(mouse->GetRawAxis(0), 250.0f);
  EXPECT_FLOAT_EQ(mouse->GetRawAxis(2), 500.0f);
  EXPECT_FLOAT_EQ(mouse->GetRawAxis(1), 12.0f);
  EXPECT_FLOAT_EQ(mouse->GetRawAxis(3), -7.0f);
  EXPECT_FLOAT_EQ(mouse->GetRawAxis(4), -2.0f);
  EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X), 250.0f);
  EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y), 500.0f);
  EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_WHEEL), -2.0f);
  EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_MOTION_X), 12.0f);
  EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_MOTION_Y), -7.0f);
  EXPECT_EQ(mouse->GetButtons(), static_cast<std::uint32_t>(QY_MOUSE_LEFT | QY_MOUSE_FIFTH));
  EXPECT_EQ(mouse->GetPressed(), static_cast<std::uint32_t>(QY_MOUSE_LEFT | QY_MOUSE_FIFTH));

  engine.Input().SetMouseButton(0, false);
  engine.Frame();  // no movement since the last frame
  // Movement and wheel are amounts since the last read, not positions, so they fall back to 0 when
  // nothing moved.
  EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_MOTION_X), 0.0f);
  EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_WHEEL), 0.0f);
  EXPECT_EQ(mouse->GetReleased(), static_cast<std::uint32_t>(QY_MOUSE_LEFT));
}

// The last case sits on the limit: x equal to the client width scales to exactly 1000 and needs no
// clamping.
TEST_F(QyMouseTest, CursorOutsideTheClientAreaIsClampedToTheVirtualScreen) {
  Start();
  const struct {
    int x, y;
    float expectedX, expectedY;
  } cases[] = {{-50, -1, 0.0f, 0.0f},
               {client.Width() + 100, client.Height() * 3, 1000.0f, 1000.0f},
               {client.Width(), 0, 1000.0f, 0.0f}};
  for (const auto& c : cases) {
    PlaceCursor(c.x, c.y);
    engine.Frame();
    EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X), c.expectedX) << c.x;
    EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y), c.expectedY) << c.y;
  }
}

// Each cursor axis depends on its own client dimension only. With width 0 the x axis keeps 500,
// while y is still scaled and goes from 250 to 500.
TEST_F(QyMouseTest, ClientAreaWithoutWidthOrHeightKeepsTheCursorAxes) {
  Start();
  PlaceCursor(client.Width() / 2, client.Height() / 4);
  engine.Frame();
  ASSERT_FLOAT_EQ(mouse->GetRawAxis(0), 500.0f);
  ASSERT_FLOAT_EQ(mouse->GetRawAxis(2), 250.0f);

  // The user narrows the window to nothing but its frame: width 0.
  const platform::Rect window = engine.Window().WindowRect();
  engine.Platform().DragEdge(engine.Window(), platform::WMSZ_RIGHT,
                             platform::Rect{window.left, window.top, window.left + 8, window.bottom});
  engine.Pump();
  ASSERT_EQ(engine.Window().ClientRect().Width(), 0);
  // `client` was taken before the drag. Its height still holds, as only the right edge moved.
  PlaceCursor(5, client.Height() / 2);
  engine.Input().MoveMouse(3, 0);
  engine.Frame();
  EXPECT_FLOAT_EQ(mouse->GetRawAxis(0), 500.0f);  // kept
  EXPECT_FLOAT_EQ(mouse->GetRawAxis(2), 500.0f);
  EXPECT_FLOAT_EQ(mouse->GetRawAxis(1), 3.0f);
  EXPECT_EQ(mouse->IsConnected(), 1u);
}

TEST_F(QyMouseTest, LostFocusClearsTheModelAndShowsTheCursorWhileItWasHidden) {
  Start();
  engine.Input().SetMouseButton(0, true);
  engine.Frame();
  ASSERT_EQ(mouse->GetButtons(), static_cast<std::uint32_t>(QY_MOUSE_LEFT));
  // A reader holds the cursor in place and hides it.
  mouse->SetCursorShown(0);
  engine.Platform().cursor().ShowCursor(false);
  engine.Platform().cursor().ShowCursor(false);
  // This frame copies the hidden flag into the cursor state. Without it the failed read below
  // would still find 1 and leave the cursor hidden.
  engine.Frame();
  EXPECT_EQ(mouse->GetCursorState(), 0u);
  ASSERT_LT(engine.Platform().cursorDisplayCount(), 0);

  engine.SwitchAway();
  engine.Frame();
  EXPECT_EQ(mouse->IsConnected(), 0u);
  EXPECT_EQ(mouse->GetButtons(), 0u);
  // The count is raised just to 0, the first value at which the cursor shows, and no further.
  EXPECT_EQ(engine.Platform().cursorDisplayCount(), 0);

  engine.SwitchBack();
  engine.Frame();  // the poll reacquires, and the read succeeds
  EXPECT_EQ(mouse->IsConnected(), 1u);
  // The simulated button was never let go, so it is held again with the first good read.
  EXPECT_EQ(mouse->GetButtons(), static_cast<std::uint32_t>(QY_MOUSE_LEFT));
}

// The position is cut to whole pixels: for a client height of 600, 999.9 scales to 599.94 and
// lands on pixel 599.
TEST_F(QyMouseTest, SetPositionScalesFromTheVirtualScreenToClientPixels) {
  Start();
  mouse->SetPosition(250.0f, 999.9f);
  const platform::Point expected{client.Width() / 4,
                                 static_cast<int>(999.9f / 1000.0f * static_cast<float>(client.Height()))};
  EXPECT_EQ(engine.Input().lastCursorMove(), (platform::Point{origin.x + expected.x, origin.y + expected.y}));
  EXPECT_EQ(engine.Platform().input().CursorPosition(engine.Window()), expected);
  engine.Frame();
  EXPECT_NEAR(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X), 250.0f, 0.01f);
  EXPECT_FLOAT_EQ(mouse->GetAxis(QY_MOUSE_AXIS_MOTION_X), 0.0f);  // a move of the cursor, not of the mouse
}

}  // namespace
