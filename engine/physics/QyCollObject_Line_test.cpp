/*
 * Checks the fields and box that two points give a line, then a default line's empty box, its zero
 * push-out and its identity inertia block. The first test runs a table of segments through one set
 * of checks and repeats the length and end point on a copy.
 */
#include "engine/physics/QyCollObject_Line.h"

#include <gtest/gtest.h>

#include "engine/common/QyBounds.h"

namespace {

TEST(QyCollObject_LineTest, TwoPointsGiveAUnitDirectionLengthAndBox) {
  const struct {
    QyVector3 start, end;
    QyVector3 direction;
    float length;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 7}, {0, 0, 1}, 4.0f},
      {{0, 0, 0}, {-3, 4, 0}, {-0.6f, 0.8f, 0}, 5.0f},
      // At most 1e-7 long: the raw difference stays.
      {{0, 0, 0}, {5e-8f, 0, 0}, {5e-8f, 0, 0}, 5e-8f},
  };
  for (const auto& c : cases) {
    QyCollObject_Line line(c.start, c.end);
    EXPECT_FLOAT_EQ(line.GetLength(), c.length);
    EXPECT_FLOAT_EQ(line.GetDirection().x, c.direction.x);
    EXPECT_FLOAT_EQ(line.GetDirection().y, c.direction.y);
    EXPECT_FLOAT_EQ(line.GetDirection().z, c.direction.z);
    EXPECT_EQ(line.GetBoundingBox().GetWorldMin().x, std::min(c.start.x, c.end.x));
    EXPECT_EQ(line.GetBoundingBox().GetWorldMax().y, std::max(c.start.y, c.end.y));
    QyVector3 min, max;
    line.GetBounds(min, max);
    // GetBounds rebuilds the end point from direction and length, hence a tolerance here, while
    // the stored box above is compared exactly.
    EXPECT_NEAR(min.x, std::min(c.start.x, c.end.x), 1e-6f);
    EXPECT_NEAR(max.y, std::max(c.start.y, c.end.y), 1e-6f);
    // A copy is the same line.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is under test.
    const QyCollObject_Line copy(line);
    EXPECT_EQ(copy.GetLength(), line.GetLength());
    EXPECT_EQ(copy.EndPoint().z, line.EndPoint().z);
  }
}

TEST(QyCollObject_LineTest, ADefaultLineHasAnEmptyBoxAndLinesHaveNoInside) {
  QyCollObject_Line line;
  EXPECT_EQ(line.GetBoundingBox().GetWorldMin().x, QyBounds::EMPTY);
  EXPECT_EQ(line.GetBoundingBox().GetWorldMax().z, -QyBounds::EMPTY);
  // An empty box is inverted, its minimum lying above its maximum.
  EXPECT_GT(line.GetBoundingBox().GetWorldMin().y, line.GetBoundingBox().GetWorldMax().y);
  QyVector3 p(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(line.PushPointOut(p, 0.0f), 0);
  QyMatrix44 inertia;
  // One diagonal and one off-diagonal cell start out wrong, so the checks show that both get
  // overwritten.
  inertia.m[1][1] = 5.0f;
  inertia.m[0][2] = 5.0f;
  line.GetInertiaTensor(inertia);
  EXPECT_EQ(inertia.m[1][1], 1.0f);
  EXPECT_EQ(inertia.m[0][2], 0.0f);
}

}  // namespace
