/*
 * Checks that the debug manager and the drawing interface it implements answer through `Find` with
 * the same object, the one made last, and that shapes drawn through the interface reach that
 * manager.
 */
#include "engine/core/QyDebugDraw.h"

#include <gtest/gtest.h>

#include "engine/render/QyDebugManager.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

TEST(QyDebugDrawTest, FindAnswersTheDebugManagerThatFindOfTheDebugManagerAnswers) {
  {
    QyDebugManager first;
    EXPECT_EQ(QyDebugDraw::Find(), static_cast<QyDebugDraw*>(&first));
    {
      // The constructor replaces the shared pointer without remembering `first`, so destroying
      // `second` leaves it null.
      QyDebugManager second;
      EXPECT_EQ(QyDebugDraw::Find(), static_cast<QyDebugDraw*>(&second));
      EXPECT_EQ(QyDebugManager::Find(), &second);
    }
    // The one made last has gone: neither answers the one made before it.
    EXPECT_EQ(QyDebugDraw::Find(), nullptr);
    EXPECT_EQ(QyDebugManager::Find(), nullptr);
  }
  EXPECT_EQ(QyDebugDraw::Find(), nullptr);
}

TEST(QyDebugDrawTest, ShapesDrawnThroughItAreTheDebugManagersShapes) {
  RecordingDebugManager debug;
  QyDebugDraw* draw = QyDebugDraw::Find();
  ASSERT_EQ(draw, static_cast<QyDebugDraw*>(&debug));
  draw->DrawLine(QyVector3(1.0f, 2.0f, 3.0f), QyVector3(4.0f, 5.0f, 6.0f), QyRGBA(0xFF00FF00u));
  // Colour 0 asks for the default colours of the axes.
  draw->DrawAxes(QyMatrix44(), 2.0f, 0, QyRGBA(0u));
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_EQ(debug.lines[0].from.x, 1.0f);
  EXPECT_EQ(debug.lines[0].to.z, 6.0f);
  EXPECT_EQ(debug.lines[0].colour.value, 0xFF00FF00u);
  EXPECT_EQ(debug.axes.size(), 1u);
}

}  // namespace
