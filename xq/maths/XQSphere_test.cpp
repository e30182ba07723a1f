#include "xq/maths/XQSphere.h"

#include <gtest/gtest.h>

TEST(XQSphereTest, ContainsPointsStrictlyInside) {
  XQSphere sphere;
  sphere.m_centre = XQVector3(1, 2, 3);
  sphere.m_radius = 2;
  EXPECT_TRUE(sphere.ContainsPoint(XQVector3(1, 2, 3)));
  EXPECT_TRUE(sphere.ContainsPoint(XQVector3(2.9f, 2, 3)));
  EXPECT_FALSE(sphere.ContainsPoint(XQVector3(3, 2, 3)));  // on the surface
  EXPECT_FALSE(sphere.ContainsPoint(XQVector3(1, 2, 5.5f)));
  // A negative radius squares to the same volume.
  sphere.m_radius = -2;
  EXPECT_TRUE(sphere.ContainsPoint(XQVector3(1, 3, 3)));
}
