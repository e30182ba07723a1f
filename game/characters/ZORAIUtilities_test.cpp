#include "game/characters/ZORAIUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(ZORIntersectTest, SegmentWithPlane) {
  // A vertical segment from 2 above to 2 below a floor at height 0.5.
  const XQVector3 floorPoint(3.0f, 0.5f, -1.0f);
  const XQVector3 up(0.0f, 1.0f, 0.0f);
  XQVector3 end(1.0f, -1.5f, 1.0f);
  EXPECT_FLOAT_EQ(ZORIntersectSegmentWithPlane(floorPoint, up, XQVector3(1.0f, 2.5f, 1.0f), end), 0.5f);
  EXPECT_EQ(end, XQVector3(1.0f, 0.5f, 1.0f));

  // A plane beyond the end: t above 1, the end moved onto the plane.
  end = XQVector3(0.0f, 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(
      ZORIntersectSegmentWithPlane(XQVector3(0.0f, -1.0f, 0.0f), up, XQVector3(0.0f, 2.0f, 0.0f), end), 3.0f);
  EXPECT_FLOAT_EQ(end.y, -1.0f);
}

TEST(ZORIntersectTest, SegmentParallelToThePlaneMeetsNothing) {
  const XQVector3 up(0.0f, 1.0f, 0.0f);
  const float huge = std::numeric_limits<float>::max();
  struct Case {
    XQVector3 normal, start, end;
  };
  const std::vector<Case> cases = {
      // Level segment over a floor.
      {up, XQVector3(0.0f, 1.0f, 0.0f), XQVector3(5.0f, 1.0f, 2.0f)},
      // Zero-length segment.
      {up, XQVector3(0.0f, 1.0f, 0.0f), XQVector3(0.0f, 1.0f, 0.0f)},
      // A tiny step against a huge distance: t overflows.
      {XQVector3(0.0f, huge, 0.0f), XQVector3(0.0f, huge, 0.0f), XQVector3(0.0f, huge, 1e-30f)},
      // A normal that is not a number.
      {XQVector3(std::nanf(""), 1.0f, 0.0f), XQVector3(0.0f, 1.0f, 0.0f), XQVector3(0.0f, -1.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    XQVector3 end = c.end;
    EXPECT_EQ(ZORIntersectSegmentWithPlane(XQVector3(0.0f, 0.0f, 0.0f), c.normal, c.start, end), 1.0f);
    EXPECT_EQ(end, c.end);
  }
}

TEST(ZORIntersectTest, Lines2D) {
  XQVector2 out(9.0f, 9.0f);
  // y = x and y = -x + 2 cross at (1, 1).
  ASSERT_TRUE(ZORIntersectLines2D(XQVector2(0, 0), XQVector2(2, 2), XQVector2(0, 2), XQVector2(2, 0), out));
  EXPECT_FLOAT_EQ(out.x, 1.0f);
  EXPECT_FLOAT_EQ(out.y, 1.0f);
  // A vertical first line (x = 3) takes the slope 1e10: about (3, 0).
  ASSERT_TRUE(ZORIntersectLines2D(XQVector2(3, 0), XQVector2(3, 5), XQVector2(0, 0), XQVector2(1, 0), out));
  EXPECT_NEAR(out.x, 3.0f, 1e-3f);
  EXPECT_NEAR(out.y, 0.0f, 1e-3f);

  // Parallel lines, two vertical lines and one line given twice never cross.
  out = XQVector2(7.0f, 8.0f);
  EXPECT_FALSE(ZORIntersectLines2D(XQVector2(0, 0), XQVector2(1, 1), XQVector2(0, 3), XQVector2(2, 5), out));
  EXPECT_FALSE(ZORIntersectLines2D(XQVector2(0, 0), XQVector2(0, 1), XQVector2(4, 3), XQVector2(4, 5), out));
  EXPECT_FALSE(ZORIntersectLines2D(XQVector2(0, 0), XQVector2(1, 2), XQVector2(0, 0), XQVector2(1, 2), out));
  EXPECT_EQ(out.x, 7.0f);
  EXPECT_EQ(out.y, 8.0f);
}

TEST(ZORIsSurfaceTest, ThresholdsAtTheirExactCosines) {
  const float walk = 0.6946584f;
  const float vertical = 0.034899496f;
  const float below = std::nextafter(walk, 0.0f);
  // Normals are scaled to give exact dot products with up.
  const auto n = [](float y) { return XQVector3(0.0f, y, 0.0f); };
  EXPECT_TRUE(ZORIsWalkableSurface(n(walk)));
  EXPECT_FALSE(ZORIsWalkableSurface(n(below)));
  EXPECT_FALSE(ZORIsNotWalkableSurface(n(walk)));
  EXPECT_TRUE(ZORIsNotWalkableSurface(n(below)));
  EXPECT_TRUE(ZORIsNotWalkableSurface(n(-1.0f)));

  EXPECT_TRUE(ZORIsSteepOrFlatSurface(n(walk)));
  EXPECT_TRUE(ZORIsSteepOrFlatSurface(n(-walk)));
  EXPECT_FALSE(ZORIsSteepOrFlatSurface(n(below)));
  EXPECT_FALSE(ZORIsSteepOrFlatSurface(n(-below)));

  EXPECT_TRUE(ZORIsNearlyVerticalSurface(n(vertical)));
  EXPECT_TRUE(ZORIsNearlyVerticalSurface(n(-vertical)));
  EXPECT_TRUE(ZORIsNearlyVerticalSurface(XQVector3(1.0f, 0.0f, 0.0f)));
  EXPECT_FALSE(ZORIsNearlyVerticalSurface(n(std::nextafter(vertical, 1.0f))));

  const XQVector3 a(1.0f, 0.0f, 0.0f);
  EXPECT_TRUE(ZORIsWithinThreeDegrees(a, XQVector3(0.9986295f, 0.5f, 0.0f)));
  EXPECT_FALSE(ZORIsWithinThreeDegrees(a, XQVector3(std::nextafter(0.9986295f, 0.0f), 0.0f, 0.0f)));
  // A real 3.1-degree tilt is outside, 2.9 inside.
  const float r = 3.14159265f / 180.0f;
  EXPECT_FALSE(ZORIsWithinThreeDegrees(a, XQVector3(std::cos(3.1f * r), std::sin(3.1f * r), 0.0f)));
  EXPECT_TRUE(ZORIsWithinThreeDegrees(a, XQVector3(std::cos(2.9f * r), std::sin(2.9f * r), 0.0f)));
}

}  // namespace
