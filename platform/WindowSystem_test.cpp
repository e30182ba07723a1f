/*
 * Checks the window rectangles for several style and menu combinations, and the screen size, on a
 * headless platform with fixed measurements.
 */
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace platform;

TEST(WindowSystemTest, AdjustWindowRectAddsTheFrameTheStyleHas) {
  // The sizing frame is 4 by 5 and the title bar 19, so the first top is 20 - 5 - 19 = -4; the
  // menu's 20 makes it -24.
  HeadlessPlatform platform(HeadlessOptions{Size{800, 600}, FrameMetrics{4, 5, 2, 3, 19, 20}});
  const WindowSystem& windows = platform.windows();
  const Rect client{10, 20, 110, 220};
  const struct {
    uint32_t style;
    bool menu;
    Rect expected;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, false, {6, -4, 114, 225}},
      {WS_OVERLAPPEDWINDOW, true, {6, -24, 114, 225}},
      {WS_CAPTION | WS_SYSMENU, false, {8, -2, 112, 223}},  // a fixed frame
      {WS_POPUP, false, client},
      {WS_POPUP | WS_BORDER, false, {8, 17, 112, 223}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(windows.AdjustWindowRect(client, c.style, c.menu), c.expected) << std::hex << c.style;
  }
  EXPECT_EQ(windows.ScreenSize(), (Size{800, 600}));
}
