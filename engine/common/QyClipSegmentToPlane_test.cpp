#include "engine/common/QyClipSegmentToPlane.h"

#include <gtest/gtest.h>

namespace {

TEST(QyClipSegmentToPlaneTest, ReportsEachEndsSideAndTheCrossing) {
  const QyPlane plane(1.0f, 0.0f, 0.0f, -2.0f);  // x >= 2 is inside
  const struct {
    QyVector3 a, b;
    std::uint32_t sides;
    float crossingX;  // -1: no crossing written
  } cases[] = {
      {{0, 0, 0}, {4, 0, 0}, 2, 2.0f},   // b inside only
      {{3, 0, 0}, {1, 0, 0}, 1, 2.0f},   // a inside only
      {{3, 0, 0}, {5, 1, 0}, 3, -1.0f},  // both inside
      {{0, 0, 0}, {1, 0, 0}, 0, -1.0f},  // both outside
      {{2, 0, 0}, {0, 0, 0}, 1, 2.0f},   // a on the plane counts as inside
      {{0, 0, 0}, {8, 4, 0}, 2, 2.0f},   // a quarter of the way
  };
  for (const auto& c : cases) {
    QyVector3 out(-1.0f, -1.0f, -1.0f);
    EXPECT_EQ(QyClipSegmentToPlane(c.a, c.b, out, plane), c.sides) << c.a.x << " " << c.b.x;
    EXPECT_FLOAT_EQ(out.x, c.crossingX) << c.a.x << " " << c.b.x;
  }
  QyVector3 out;
  QyClipSegmentToPlane(QyVector3(0, 0, 0), QyVector3(8, 4, 0), out, plane);
  EXPECT_FLOAT_EQ(out.y, 1.0f);
}

}  // namespace
