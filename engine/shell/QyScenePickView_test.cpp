/*
 * Checks the scene view's cursor against a headless input engine and its text against a recording
 * overlay. Both tests begin without the mouse or the overlay, to see the fallback, and then bring
 * it in.
 */
#include "engine/shell/QyScenePickView.h"

#include <gtest/gtest.h>

#include "engine/input/QyInputManager.h"
#include "engine/input/QyMouse.h"
#include "tests/support/HeadlessInputEngine.h"
#include "tests/support/RecordingROSManager.h"

namespace {

TEST(QyScenePickViewTest, TheCursorStateIsTheMouseButtonsHeldAndSelectsWithTheMiddleOne) {
  HeadlessInputEngine engine;
  ASSERT_TRUE(engine.IsReady());
  QyScenePickView& view = QyScenePickView::Get();
  float y = -1.0f;
  // Starting at 7 shows that a failed call leaves the state alone.
  std::uint32_t state = 7;
  ASSERT_EQ(QyInputManager::Find(), &engine.Manager());
  EXPECT_FALSE(view.GetCursor(y, state));  // no mouse attached yet
  EXPECT_EQ(state, 7u);

  ASSERT_EQ(engine.InitInput(), 1);
  ASSERT_EQ(engine.Manager().GetMouseCount(), 1u);
  const auto* mouse = static_cast<const QyMouse*>(engine.Manager().GetMouseSlot(0));
  const struct {
    int button;
    bool held;
    std::uint32_t state;
  } steps[] = {
      {2, true, QY_SCENE_CURSOR_SELECT},         // middle pressed
      {0, true, QY_SCENE_CURSOR_SELECT | 0x10},  // and left
      {2, false, 0x10},                          // middle released
      {0, false, 0},
  };
  // The steps build on each other: the middle button is still held when the left one goes down, so
  // both bits are set, and releasing the middle leaves 0x10. Each change is followed by a frame
  // before it is read.
  for (const auto& step : steps) {
    engine.Input().SetMouseButton(step.button, step.held);
    engine.Frame();
    ASSERT_TRUE(view.GetCursor(y, state));
    EXPECT_EQ(state, step.state) << step.button << step.held;
    EXPECT_EQ(y, mouse->GetRawAxis(2));
  }
}

TEST(QyScenePickViewTest, TextGoesToTheOverlayAtItsLineStep) {
  QyScenePickView& view = QyScenePickView::Get();
  EXPECT_EQ(view.GetLineStep(), 16.0f);  // without the overlay
  view.DrawText(10.0f, 25.0f, 0x4FFFFFFFu, "nowhere");
  // The overlay is found from here on; the single text recorded below shows that the earlier one
  // was dropped.
  RecordingROSManager overlay;
  EXPECT_EQ(view.GetLineStep(), overlay.GetTextMetrics().cellHeight);
  view.DrawText(10.0f, 25.0f, 0x4FFFFFFFu, "[L:00 00 (C:001)]");
  ASSERT_EQ(overlay.texts.size(), 1u);
  EXPECT_EQ(overlay.texts[0].x, 10.0f);
  EXPECT_EQ(overlay.texts[0].y, 25.0f);
  EXPECT_EQ(overlay.texts[0].colour, 0x4FFFFFFFu);
  EXPECT_EQ(overlay.texts[0].text, "[L:00 00 (C:001)]");
}

}  // namespace
