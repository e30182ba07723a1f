#include "xq/maths/XQPlane.h"

#include <gtest/gtest.h>

TEST(XQPlaneTest, SetFromPointsOrientsByWinding) {
  // normal = (a - c) x (b - c) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
  const XQPlane plane(XQVector3(0, 2, 1), XQVector3(1, 2, 0), XQVector3(0, 2, 0));
  EXPECT_FLOAT_EQ(plane.m_normal.x, 0);
  EXPECT_FLOAT_EQ(plane.m_normal.y, 1);
  EXPECT_FLOAT_EQ(plane.m_normal.z, 0);
  EXPECT_FLOAT_EQ(plane.m_distance, -2);
  EXPECT_TRUE(plane.IsInFront(XQVector3(5, 3, 5)));
  EXPECT_FALSE(plane.IsInFront(XQVector3(5, 1, 5)));
  EXPECT_FALSE(plane.IsInFront(XQVector3(5, 2, 5)));  // on the plane: not in front

  XQPlane swapped;
  swapped.SetFromPoints(XQVector3(1, 2, 0), XQVector3(0, 2, 1), XQVector3(0, 2, 0));
  EXPECT_FLOAT_EQ(swapped.m_normal.y, -1);
  EXPECT_FLOAT_EQ(swapped.m_distance, 2);

  const XQPlane copy(swapped);
  EXPECT_TRUE(copy.m_normal == swapped.m_normal);
  EXPECT_EQ(copy.m_distance, swapped.m_distance);
}

TEST(XQPlaneTest, DegeneratePointsLeaveAZeroNormal) {
  // The cross product is not normalised when its length is 1e-7 or less, so
  // nothing lies in front of such a plane.
  const XQPlane line(XQVector3(0, 0, 0), XQVector3(1, 1, 1), XQVector3(2, 2, 2));
  EXPECT_TRUE(line.m_normal == XQVector3(0, 0, 0));
  EXPECT_EQ(line.m_distance, 0);
  EXPECT_FALSE(line.IsInFront(XQVector3(100, -3, 7)));
}
