/*
 * Checks the bounds class: growing from empty, transforming, scaling, and the point, segment and
 * view-volume tests. Box and Cube build the inputs, and the segment and view-volume tests run
 * tables whose rows carry a text that is printed on failure. The view-volume rows are shaped so
 * that different stages of the test decide the result: box overlap, corner points, a shared
 * outside face, then planes.
 */
#include "engine/common/QyBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/common/QyFrustum.h"

namespace {

// AddPoint also copies the local box into the world box, so the result suits the tests that read
// only the world box as well as Transform, which starts from the local one.
QyBounds Box(const QyVector3& minimum, const QyVector3& maximum) {
  QyBounds bounds;
  bounds.AddPoint(minimum);
  bounds.AddPoint(maximum);
  return bounds;
}

// The cube [-h, h] on every axis as a view volume: its box, its eight corners
// and its six planes facing inwards.
QyFrustum Cube(float h) {
  QyFrustum volume;
  volume.SetBox(QyVector3(-h, -h, -h), QyVector3(h, h, h));
  // Bits 0, 1 and 2 of i choose the sign on x, y and z, so corner 0 is (-h, -h, -h) and corner 7
  // is (h, h, h); the view-volume table relies on that last index.
  for (int i = 0; i < 8; ++i) volume.AddCorner(QyVector3(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h));
  // A point is in front of a plane when n . p + d is at least 0: here x + h >= 0, that is x >= -h.
  volume.AddPlane(QyPlane(1, 0, 0, h));
  volume.AddPlane(QyPlane(-1, 0, 0, h));
  volume.AddPlane(QyPlane(0, 1, 0, h));
  volume.AddPlane(QyPlane(0, -1, 0, h));
  volume.AddPlane(QyPlane(0, 0, 1, h));
  volume.AddPlane(QyPlane(0, 0, -1, h));
  return volume;
}

TEST(QyBoundsTest, EmptyBoundsTakeTheirFirstPoint) {
  QyBounds bounds;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(bounds.GetLocalMin().x), 0x7D4CCCCCu);
  EXPECT_EQ(bounds.GetWorldMax().y, -QyBounds::EMPTY);
  // Any ordinary coordinate is below E and above -E, so the first point replaces both corners
  // without a special case.
  bounds.AddPoint(QyVector3(0.5f, 0.5f, 0.5f));
  bounds.AddPoint(QyVector3(-0.5f, -0.5f, -0.5f));
  EXPECT_EQ(bounds.GetLocalMin().x, -0.5f);
  EXPECT_EQ(bounds.GetLocalMax().z, 0.5f);
  EXPECT_EQ(bounds.GetWorldMin().y, -0.5f);  // the world box copies the local box
  EXPECT_EQ(bounds.GetWorldMax().x, 0.5f);
  bounds.Reset();
  EXPECT_EQ(bounds.GetWorldMin().x, QyBounds::EMPTY);
}

TEST(QyBoundsTest, TransformGivesTheTightBoxAroundTheTurnedCorners) {
  QyBounds bounds = Box(QyVector3(-0.5f, -0.5f, -0.5f), QyVector3(0.5f, 0.5f, 0.5f));
  QyMatrix44 m;
  m.SetRotationAxisAngle(QyVector3::UnitY, std::numbers::pi_v<float> / 4.0f);
  // Row 3 holds the translation, which moves the turned box by 3 along x. The half-width there is
  // 0.5 * cos 45 + 0.5 * sin 45 = 0.7071.
  m.m[3][0] = 3.0f;
  bounds.Transform(m);
  EXPECT_NEAR(bounds.GetWorldMin().x, 3.0f - 0.70710677f, 1e-6f);
  EXPECT_NEAR(bounds.GetWorldMax().x, 3.0f + 0.70710677f, 1e-6f);
  EXPECT_NEAR(bounds.GetWorldMax().z, 0.70710677f, 1e-6f);
  EXPECT_NEAR(bounds.GetWorldMax().y, 0.5f, 1e-6f);
  EXPECT_EQ(bounds.GetLocalMax().x, 0.5f);  // the local box stays

  // A mirroring matrix swaps the ends; the box stays ordered.
  QyMatrix44 mirror;
  // Sends x = -0.5 to 1 and x = 0.5 to -1. The earlier shift by 3 is gone, since Transform works
  // from the local box and not from the last world box.
  mirror.m[0][0] = -2.0f;
  bounds.Transform(mirror);
  EXPECT_EQ(bounds.GetWorldMin().x, -1.0f);
  EXPECT_EQ(bounds.GetWorldMax().x, 1.0f);
}

TEST(QyBoundsTest, ContainsIncludesBothEnds) {
  const QyBounds bounds = Box(QyVector3(0, 0, 0), QyVector3(1, 2, 3));
  EXPECT_TRUE(bounds.Contains(QyVector3(0, 0, 0)));
  EXPECT_TRUE(bounds.Contains(QyVector3(1, 2, 3)));
  EXPECT_FALSE(bounds.Contains(QyVector3(1, 2, 3.0001f)));
  EXPECT_FALSE(bounds.Contains(QyVector3(-0.0001f, 1, 1)));
}

TEST(QyBoundsTest, ViewVolumeTable) {
  // The cube with one corner cut off by the plane x + y + z <= 15: the corner
  // point (10, 10, 10) becomes (5, 5, 5).
  QyFrustum cut = Cube(10.0f);
  {
    QyFrustum rebuilt;
    rebuilt.SetBox(cut.GetBoxMin(), cut.GetBoxMax());
    for (std::uint32_t i = 0; i < 8; ++i) {
      // Left at (10, 10, 10), this corner would lie in the box from 8 to 10 of the table, and the
      // test would return 1 before reaching the planes.
      rebuilt.AddCorner(i == 7 ? QyVector3(5, 5, 5) : cut.GetCorners()[i]);
    }
    for (std::uint32_t i = 0; i < 6; ++i) rebuilt.AddPlane(cut.GetPlanes()[i]);
    // In front means x + y + z <= 15. For the box from 8 to 10 the best corner is (8, 8, 8),
    // giving 15 - 24 = -9, so it is behind; for the box from 3 to 4 it is (3, 3, 3), giving 6.
    rebuilt.AddPlane(QyPlane(-1, -1, -1, 15));
    cut = rebuilt;
  }
  // The cube's corners inside a far larger box than they span.
  QyFrustum wide = Cube(10.0f);
  // Lets the box from 20 to 30 pass the overlap step, so that the corner points, all below its
  // minimum faces, must reject it.
  wide.SetBox(QyVector3(-100, -100, -100), QyVector3(100, 100, 100));
  // The cube with a plane that excludes everything.
  QyFrustum excluding = Cube(10.0f);
  // No point of the volume satisfies x >= 1000, yet the box around (10, 10, 10) is accepted,
  // because a corner point inside the box ends the test first.
  excluding.AddPlane(QyPlane(1, 0, 0, -1000));
  // Corner points alone decide nothing without them: a volume with planes and
  // a box but no corner points sees nothing.
  QyFrustum cornerless;
  // With no corner points the loop does not run, the common bits keep their non-zero start value,
  // and the result is 0.
  cornerless.SetBox(QyVector3(-10, -10, -10), QyVector3(10, 10, 10));
  // A volume whose box ends at -0 on x.
  QyFrustum negativeZero = Cube(10.0f);
  // -0 - 0 is -0, whose sign bit is set, so a box starting at x = 0 counts as apart; 0 - 0 is +0
  // and passes.
  negativeZero.SetBox(QyVector3(-10, -10, -10), QyVector3(-0.0f, 10, 10));
  QyFrustum positiveZero = Cube(10.0f);
  positiveZero.SetBox(QyVector3(-10, -10, -10), QyVector3(0.0f, 10, 10));

  struct Case {
    const char* what;
    // Null stands for a default-constructed volume, put in by the loop below.
    const QyFrustum* volume;
    QyVector3 minimum;
    QyVector3 maximum;
    int expected;
  };
  const QyFrustum cube = Cube(10.0f);
  const Case cases[] = {
      {"inside", &cube, {-1, -1, -1}, {1, 1, 1}, 1},
      {"around the whole volume", &cube, {-20, -20, -20}, {20, 20, 20}, 1},
      {"apart from the volume's box", &cube, {11, -1, -1}, {12, 1, 1}, 0},
      {"touching a face: a difference of 0 is kept", &cube, {10, -1, -1}, {12, 1, 1}, 1},
      {"a difference of +0 passes", &positiveZero, {0, -1, -1}, {1, 1, 1}, 1},
      {"a difference of -0 is apart", &negativeZero, {0, -1, -1}, {1, 1, 1}, 0},
      {"holding a corner point: no plane test", &excluding, {9, 9, 9}, {11, 11, 11}, 1},
      {"all corners beyond one face", &wide, {20, 20, 20}, {30, 30, 30}, 0},
      {"behind one plane inside the volume's box", &cut, {8, 8, 8}, {10, 10, 10}, 0},
      {"in front of the cutting plane", &cut, {3, 3, 3}, {4, 4, 4}, 1},
      {"a volume without corner points", &cornerless, {-1, -1, -1}, {1, 1, 1}, 0},
      {"an empty volume", nullptr, {-1, -1, -1}, {1, 1, 1}, 0},
  };
  const QyFrustum empty;
  for (const Case& c : cases) {
    const QyBounds bounds = Box(c.minimum, c.maximum);
    const QyFrustum& volume = c.volume ? *c.volume : empty;
    EXPECT_EQ(bounds.IsInFrustum(volume), c.expected) << c.what;
    // The static form gets the corners directly and must agree with the member, which passes the
    // world box.
    EXPECT_EQ(QyBounds::IsBoxInFrustum(c.minimum, c.maximum, volume), c.expected) << c.what;
  }
}

TEST(QyBoundsTest, AnyViewVolumeOfAList) {
  const QyBounds bounds = Box(QyVector3(50, 50, 50), QyVector3(51, 51, 51));
  EXPECT_EQ(bounds.IsInAnyFrustum({}), 0);
  std::vector<QyFrustum> volumes{Cube(10.0f), Cube(100.0f)};
  EXPECT_EQ(bounds.IsInAnyFrustum(volumes), 1);
  // Removes the larger cube, the only one that reaches the box at 50.
  volumes.pop_back();
  EXPECT_EQ(bounds.IsInAnyFrustum(volumes), 0);
}

TEST(QyBoundsTest, SegmentTable) {
  const QyBounds bounds = Box(QyVector3(0, 0, 0), QyVector3(1, 1, 1));
  struct Case {
    const char* what;
    QyVector3 origin;
    QyVector3 delta;
    bool expected;
  };
  // A face is crossed at t = (face - origin) / delta, which must lie in [0, 1]. Ending on the face
  // gives t = 1, while a step of 0.99 gives about 1.01 and misses. From above, the minimum z face
  // is tried first and already succeeds at t = 3 / 5. The last row would cross x = 0, but its step
  // of 0.000009 is under the 0.00001 limit, so the axis is skipped.
  const Case cases[] = {
      {"through the minimum x face", {-1, 0.5f, 0.5f}, {2, 0, 0}, true},
      {"ending exactly on a face", {-1, 0.5f, 0.5f}, {1, 0, 0}, true},
      {"ending short of the box", {-1, 0.5f, 0.5f}, {0.99f, 0, 0}, false},
      {"starting behind it", {2, 0.5f, 0.5f}, {1, 0, 0}, false},
      {"through the maximum z face from above", {0.5f, 0.5f, 3}, {0, 0, -5}, true},
      {"beside the face", {-1, 1.5f, 0.5f}, {2, 0, 0}, false},
      {"along an edge, ends included", {-1, 1, 1}, {3, 0, 0}, true},
      {"wholly inside crosses no face", {0.25f, 0.5f, 0.5f}, {0.5f, 0, 0}, false},
      {"a zero delta", {0.5f, 0.5f, 0.5f}, {0, 0, 0}, false},
      {"too small a step on every axis", {-0.000001f, 0.5f, 0.5f}, {0.000009f, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bounds.IntersectsSegment(c.origin, c.delta), c.expected) << c.what;
  }
}

TEST(QyBoundsTest, ScaleAboutCentreMovesEveryCornerTowardsItsBoxCentre) {
  QyBounds bounds;
  bounds.AddPoint(QyVector3(0, 0, 0));
  bounds.AddPoint(QyVector3(10, 20, 40));
  // The centre is (5, 10, 20) and each distance is halved: x from 0 to 2.5, y from 20 to 15, z
  // from 0 and 40 to 10 and 30.
  bounds.ScaleAboutCentre(0.5f);
  EXPECT_EQ(bounds.GetLocalMin().x, 2.5f);
  EXPECT_EQ(bounds.GetLocalMax().y, 15.0f);
  EXPECT_EQ(bounds.GetWorldMin().z, 10.0f);
  EXPECT_EQ(bounds.GetWorldMax().z, 30.0f);
  QyBounds empty;
  // A box whose minimum exceeds its maximum is skipped; scaling it would shrink the corners and
  // lose the exact empty values.
  empty.ScaleAboutCentre(0.99f);
  EXPECT_EQ(empty.GetWorldMin().x, QyBounds::EMPTY);
  EXPECT_EQ(empty.GetWorldMax().x, -QyBounds::EMPTY);
}

}  // namespace
