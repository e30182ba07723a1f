/*
 * Checks that a view volume built from eight corners gets inward-facing planes, a bounding box and
 * a from-camera flag, and that its plane and corner storage is bounded. Corners supplies one
 * truncated pyramid, and Side turns a plane and a point into a signed value, so the plane checks
 * read which side a point falls on instead of comparing coefficients.
 */
#include "engine/common/QyFrustum.h"

#include <gtest/gtest.h>

namespace {

// Positive on the side the normal points to and zero on the plane. It is a distance only for a
// unit normal, so the tests rely on its sign alone.
float Side(const QyPlane& p, const QyVector3& v) {
  return p.x * v.x + p.y * v.y + p.z * v.z + p.d;
}

// A camera-shaped volume at the origin looking along +z: far corners at
// depth 10 (half size 5), near corners at depth 1 (half size 0.5).
void Corners(QyVector3 k[8]) {
  const float f = 10.0f, F = 5.0f, n = 1.0f, N = 0.5f;
  // The far ring comes first and the near ring repeats its order, so k[i + 4] is the near end of
  // the edge that starts at k[i].
  k[0] = QyVector3(-F, -F, f), k[1] = QyVector3(-F, F, f), k[2] = QyVector3(F, F, f),
  k[3] = QyVector3(F, -F, f);
  k[4] = QyVector3(-N, -N, n), k[5] = QyVector3(-N, N, n), k[6] = QyVector3(N, N, n),
  k[7] = QyVector3(N, -N, n);
}

TEST(QyFrustumTest, ANewVolumeIsEmptyWithAnInvertedBox) {
  const QyFrustum volume;
  EXPECT_EQ(volume.GetPlaneCount(), 0u);
  EXPECT_EQ(volume.GetCornerCount(), 0u);
  EXPECT_EQ(volume.GetFromCamera(), 0u);
  EXPECT_EQ(volume.GetBoxMin().x, 1.7014117e37f);
  EXPECT_EQ(volume.GetBoxMax().z, -1.7014117e37f);
  EXPECT_EQ(volume.GetPlanes()[0].x, 0.0f);
}

TEST(QyFrustumTest, CornersGiveSixInwardPlanesWithNearAndFarLast) {
  QyVector3 k[8];
  Corners(k);
  QyFrustum volume;
  volume.SetFromCorners(k, QyVector3(0, 0, 0));
  ASSERT_EQ(volume.GetPlaneCount(), 6u);
  EXPECT_EQ(volume.GetCornerCount(), 8u);
  EXPECT_EQ(volume.GetFromCamera(), 1u);
  const QyVector3 inside(0, 0, 5);
  for (std::uint32_t i = 0; i < 6; ++i) EXPECT_GT(Side(volume.GetPlanes()[i], inside), 0.0f) << "plane " << i;
  // Plane 4 is the near plane, plane 5 the far plane.
  EXPECT_LT(Side(volume.GetPlanes()[4], QyVector3(0, 0, 0.5f)), 0.0f);
  EXPECT_GT(Side(volume.GetPlanes()[4], QyVector3(0, 0, 9.5f)), 0.0f);
  EXPECT_LT(Side(volume.GetPlanes()[5], QyVector3(0, 0, 10.5f)), 0.0f);
  // Points outside each side fail that side.
  EXPECT_LT(Side(volume.GetPlanes()[0], QyVector3(-6, 0, 9)), 0.0f);
  // At depth 9 the half size is 4.5, so a coordinate of 6 lies outside one side while still
  // between near and far.
  EXPECT_LT(Side(volume.GetPlanes()[1], QyVector3(6, 0, 9)), 0.0f);
  EXPECT_LT(Side(volume.GetPlanes()[2], QyVector3(0, 6, 9)), 0.0f);
  EXPECT_LT(Side(volume.GetPlanes()[3], QyVector3(0, -6, 9)), 0.0f);
  EXPECT_EQ(volume.GetBoxMin().x, -5.0f);
  EXPECT_EQ(volume.GetBoxMin().z, 1.0f);
  EXPECT_EQ(volume.GetBoxMax().y, 5.0f);
  EXPECT_EQ(volume.GetBoxMax().z, 10.0f);
  // Copying is member-wise.
  const QyFrustum copy = volume;
  EXPECT_EQ(copy.GetPlanes()[3].d, volume.GetPlanes()[3].d);
}

TEST(QyFrustumTest, HoldsAtMostTenPlanesAndEightPoints) {
  QyFrustum volume;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(volume.AddPlane(QyPlane(1, 0, 0, static_cast<float>(i))));
  EXPECT_FALSE(volume.AddPlane(QyPlane(0, 1, 0, 0)));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(volume.AddCorner(QyVector3(static_cast<float>(i), 0, 0)));
  EXPECT_FALSE(volume.AddCorner(QyVector3(9, 9, 9)));
  // The refused ninth point must leave the count as it was.
  EXPECT_EQ(volume.GetCornerCount(), 8u);
}

}  // namespace
