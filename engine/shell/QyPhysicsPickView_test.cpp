/*
 * Checks where the debug text is placed, using an overlay that records what is drawn, and that no
 * pick ray is given when there is no mouse or window.
 */
#include "engine/shell/QyPhysicsPickView.h"

#include <gtest/gtest.h>

#include "tests/support/RecordingROSManager.h"

namespace {

TEST(QyPhysicsPickViewTest, LinesGoToTheOverlayTenLinesAboveTheBottom) {
  RecordingROSManager overlay;
  const QyRosTextMetrics& metrics = overlay.GetTextMetrics();
  QyPhysicsPickView::Get().DrawLines({"Sg Collision Uid: Crate (0x1)", "", "Movable"});
  ASSERT_EQ(overlay.texts.size(), 2u);  // the empty line keeps its place only
  // Without a window manager the virtual screen is 1000 high.
  EXPECT_EQ(overlay.texts[0].colour, 0x80808080u);
  EXPECT_EQ(overlay.texts[0].x, metrics.cellWidth);
  EXPECT_EQ(overlay.texts[0].y, 1000.0f - 10.0f * metrics.cellHeight);
  EXPECT_EQ(overlay.texts[0].text, "Sg Collision Uid: Crate (0x1)");
  // "Movable" is the third line, two cells below the first, hence 8 cells above the bottom instead
  // of 10.
  EXPECT_EQ(overlay.texts[1].y, 1000.0f - 8.0f * metrics.cellHeight);
  EXPECT_EQ(overlay.texts[1].text, "Movable");
}

TEST(QyPhysicsPickViewTest, NoRayWithoutAMouseOrAWindow) {
  // The origin starts with values so that a failed call can be seen to leave it alone.
  QyVector3 origin(1.0f, 2.0f, 3.0f), direction;
  EXPECT_FALSE(QyPhysicsPickView::Get().GetPickRay(origin, direction));
  EXPECT_EQ(origin.x, 1.0f);
}

}  // namespace
