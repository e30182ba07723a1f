/*
 * Builds a box from six planes and checks points inside it, on its surface and beyond its sides.
 */
#include "xq/maths/XQFrustum.h"

#include <gtest/gtest.h>

namespace {

XQPlane Plane(float x, float y, float z, float distance) {
  XQPlane p;
  p.m_normal = XQVector3(x, y, z);
  p.m_distance = distance;
  return p;
}

}  // namespace

TEST(XQFrustumTest, ContainsPointsBehindAllSixPlanes) {
  // The box -1..1 on every axis, normals facing out.
  XQFrustum box;
  box.m_planes[0] = Plane(1, 0, 0, -1);
  box.m_planes[1] = Plane(-1, 0, 0, -1);
  box.m_planes[2] = Plane(0, 1, 0, -1);
  box.m_planes[3] = Plane(0, -1, 0, -1);
  box.m_planes[4] = Plane(0, 0, 1, -1);
  box.m_planes[5] = Plane(0, 0, -1, -1);
  EXPECT_TRUE(box.ContainsPoint(XQVector3(0, 0, 0)));
  EXPECT_TRUE(box.ContainsPoint(XQVector3(1, -1, 1)));  // on the planes counts as inside
  // Each point is beyond just one plane, which must be enough.
  const XQVector3 outside[] = {{1.5f, 0, 0}, {0, -1.5f, 0}, {0, 0, 1.5f}, {0, 0, -9}};
  for (const XQVector3& p : outside) EXPECT_FALSE(box.ContainsPoint(p));
}
