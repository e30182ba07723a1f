/*
 * Feeds MouseState successive readings and checks the layout point, the movement and the button
 * kinds after each. State carries over between updates, so the rows of each table depend on their
 * order.
 */
#include "gui/MouseState.h"

#include <gtest/gtest.h>

#include "gui/CoordSystem.h"

namespace {

// The expected points follow from ratios of 1.024 across and 0.768 down: 999 gives 1022.976 and
// 767.232, cut to 1022 and 767, and the movement is 512 - 1022 = -510. Negative values are cut
// toward zero, so -7.68 becomes -7.
TEST(MouseStateTest, TheGamesMouseTurnsIntoLayoutUnitsAndMovement) {
  Gui::CoordSystem system;
  system.SetReferenceSize(1000, 1000);
  Gui::MouseState mouse;
  mouse.Init(&system);
  struct Case {
    std::int32_t x;
    std::int32_t y;
    std::int32_t layoutX;
    std::int32_t layoutY;
    std::int32_t movementX;
    std::int32_t movementY;
  } cases[] = {
      {500, 500, 512, 384, 0, 0},
      {999, 999, 1022, 767, -510, -383},
      {0, 0, 0, 0, 1022, 767},
      {-10, -10, -10, -7, 10, 7},
  };
  for (const Case& c : cases) {
    mouse.Update(true, c.x, c.y, 0, 0);
    EXPECT_EQ(mouse.GetX(), c.layoutX) << c.x;
    EXPECT_EQ(mouse.GetY(), c.layoutY) << c.y;
    EXPECT_EQ(mouse.GetMovementX(), c.movementX) << c.x;
    EXPECT_EQ(mouse.GetMovementY(), c.movementY) << c.y;
  }
  // Without rescaling: (100, 100) to (110, 95) moves by (-10, 5).
  Gui::MouseState plain;
  // Init was not called, so there is no coordinate system and points pass through unscaled.
  plain.Update(true, 100, 100, 0, 0);
  plain.Update(true, 110, 95, 0, 0);
  EXPECT_EQ(plain.GetMovementX(), -10);
  EXPECT_EQ(plain.GetMovementY(), 5);
  // A converted point stands in for hit tests.
  plain.SetConvertedPoint(1, 2);
  EXPECT_EQ(plain.GetX(), 1);
  plain.ClearConvertedPoint();
  EXPECT_EQ(plain.GetX(), 110);
}

TEST(MouseStateTest, ButtonStatesAcrossFrames) {
  Gui::MouseState mouse;
  constexpr std::uint32_t kLeft = Gui::MouseState::kLeft;
  // Only the first held frame counts as pressed, since the button was up before it; the last frame
  // has it up after being down.
  const std::uint32_t frames[] = {kLeft, kLeft, kLeft, 0};
  const char* expected[] = {"PD-", "-D-", "-D-", "--R"};
  for (int i = 0; i < 4; ++i) {
    mouse.Update(true, 0, 0, 0, frames[i]);
    std::string states;
    states += mouse.GetButtonState(kLeft, Gui::MouseState::PRESSED) ? 'P' : '-';
    states += mouse.GetButtonState(kLeft, Gui::MouseState::DOWN) ? 'D' : '-';
    states += mouse.GetButtonState(kLeft, Gui::MouseState::RELEASED) ? 'R' : '-';
    EXPECT_EQ(states, expected[i]) << i;
    // Kind 3 lies outside ButtonKind and must give false whatever the button does.
    EXPECT_FALSE(mouse.GetButtonState(kLeft, 3));
  }
}

}  // namespace
