#include "xq/astar/SplineRoundedNonUniform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Spline::RoundedNonUniform;

RoundedNonUniform Through(const std::vector<XQVector3>& points) {
  RoundedNonUniform spline;
  for (const XQVector3& p : points) spline.AddNode(p);
  spline.BuildSpline();
  return spline;
}

bool Finite(const XQVector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void ExpectNear(const XQVector3& actual, const XQVector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SplineRoundedNonUniformTest, AddNodeKeepsSegmentLengthsAndTheirSum) {
  RoundedNonUniform spline;
  spline.AddNode(XQVector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(spline.GetTotalLength(), 0.0f);
  spline.AddNode(XQVector3(3.0f, 0.0f, 4.0f));
  spline.AddNode(XQVector3(3.0f, 2.0f, 4.0f));
  ASSERT_EQ(spline.GetNumNodes(), 3);
  EXPECT_EQ(spline.GetNodes()[0].distance, 5.0f);
  EXPECT_EQ(spline.GetNodes()[1].distance, 2.0f);
  EXPECT_EQ(spline.GetNodes()[2].distance, 0.0f);
  EXPECT_EQ(spline.GetTotalLength(), 7.0f);
}

TEST(SplineRoundedNonUniformTest, VelocitiesBisectCornersAndEndsFollowTheirSegment) {
  // A right-angle corner at (2, 0, 0): 2 units along x, then 1 along z.
  const RoundedNonUniform spline =
      Through({XQVector3(0.0f, 0.0f, 0.0f), XQVector3(2.0f, 0.0f, 0.0f), XQVector3(2.0f, 0.0f, 1.0f)});
  const float h = std::sqrt(0.5f);
  const auto& nodes = spline.GetNodes();
  ExpectNear(nodes[1].velocity, XQVector3(h, 0.0f, h));
  // ((p1 - p0) 3 / d0 - v1) / 2 and ((p2 - p1) 3 / d1 - v1) / 2.
  ExpectNear(nodes[0].velocity, XQVector3((3.0f - h) * 0.5f, 0.0f, -h * 0.5f));
  ExpectNear(nodes[2].velocity, XQVector3(-h * 0.5f, 0.0f, (3.0f - h) * 0.5f));
}

TEST(SplineRoundedNonUniformTest, GetPositionAtFollowsTheCurve) {
  // On a straight line the curve runs at constant speed.
  const RoundedNonUniform line =
      Through({XQVector3(0.0f, 0.0f, 0.0f), XQVector3(1.0f, 0.0f, 0.0f), XQVector3(2.0f, 0.0f, 0.0f)});
  struct Case {
    float distance;
    XQVector3 expected;
  };
  const Case cases[] = {
      {-1.0f, XQVector3(0.0f, 0.0f, 0.0f)},  {0.0f, XQVector3(0.0f, 0.0f, 0.0f)},
      {0.25f, XQVector3(0.25f, 0.0f, 0.0f)}, {1.0f, XQVector3(1.0f, 0.0f, 0.0f)},
      {1.5f, XQVector3(1.5f, 0.0f, 0.0f)},   {2.0f, XQVector3(2.0f, 0.0f, 0.0f)},
      {9.0f, XQVector3(2.0f, 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ExpectNear(line.GetPositionAt(c.distance), c.expected);
  }

  // Round a corner the curve passes through the given points and, between
  // them, follows the Hermite curve of the segment: at its middle, with
  // velocities ((3 - h) / 2, 0, -h / 2) and (h, 0, h) scaled by the length 2,
  // x = (h - 1) / 8 + (3 - h) / 2 and z = -3h / 8.
  const RoundedNonUniform corner =
      Through({XQVector3(0.0f, 0.0f, 0.0f), XQVector3(2.0f, 0.0f, 0.0f), XQVector3(2.0f, 0.0f, 1.0f)});
  const float h = std::sqrt(0.5f);
  ExpectNear(corner.GetPositionAt(2.0f), XQVector3(2.0f, 0.0f, 0.0f));
  ExpectNear(corner.GetPositionAt(3.0f), XQVector3(2.0f, 0.0f, 1.0f));
  ExpectNear(corner.GetPositionAt(1.0f),
             XQVector3((h - 1.0f) / 8.0f + (3.0f - h) / 2.0f, 0.0f, -3.0f * h / 8.0f));
}

TEST(SplineRoundedNonUniformTest, CreateRoundsEveryInteriorPoint) {
  const RoundedNonUniform spline = Through({XQVector3(0.0f, 0.0f, 0.0f), XQVector3(4.0f, 0.0f, 0.0f),
                                            XQVector3(8.0f, 0.0f, 0.0f), XQVector3(8.0f, 0.0f, 2.0f)});
  std::vector<XQVector3> points = {XQVector3(9.0f, 9.0f, 9.0f)};
  std::vector<std::int32_t> flags = {7};
  spline.Create(points, 2, 0.25f, &flags);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1}));
  ASSERT_EQ(points.size(), flags.size());
  // The first corner lies on a straight part: samples at (1 - m 0.25) of
  // the 4 units before it and at m 0.25 of the 4 after.
  ExpectNear(points[1], XQVector3(2.0f, 0.0f, 0.0f));
  ExpectNear(points[2], XQVector3(3.0f, 0.0f, 0.0f));
  ExpectNear(points[3], XQVector3(4.0f, 0.0f, 0.0f));
  ExpectNear(points[8], XQVector3(8.0f, 0.0f, 0.0f));
  ExpectNear(points[11], XQVector3(8.0f, 0.0f, 2.0f));
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(Finite(points[i])) << i;

  // Without flags only the points are written.
  spline.Create(points, 1, 0.5f, nullptr);
  EXPECT_EQ(points.size(), 8u);
}

// Create samples each segment from the node it starts at; its points must be
// exactly GetPositionAt's at the same distances, whatever the lengths:
// segments of no length, tiny ones beside long ones, and steps large enough
// to put a sample before its segment's start.
TEST(SplineRoundedNonUniformTest, CreateSamplesExactlyWhereGetPositionAtPutsThem) {
  const std::vector<XQVector3> path = {XQVector3(0.0f, 0.0f, 0.0f),   XQVector3(3.7f, 0.2f, 0.1f),
                                       XQVector3(3.7f, 0.2f, 0.1f),   XQVector3(3.7f, 0.2f, 1e-6f),
                                       XQVector3(11.3f, 2.9f, 4.4f),  XQVector3(11.3f, 2.9f, 4.40001f),
                                       XQVector3(-2.0f, 0.5f, 17.0f), XQVector3(0.1f, 0.1f, 0.1f)};
  const RoundedNonUniform spline = Through(path);
  struct Sampling {
    std::int32_t perSide;
    float step;
  };
  for (const Sampling sampling : {Sampling{4, 0.1f}, Sampling{3, 0.33f}, Sampling{2, 0.75f}}) {
    SCOPED_TRACE(sampling.step);
    std::vector<XQVector3> points;
    spline.Create(points, sampling.perSide, sampling.step, nullptr);
    std::vector<XQVector3> expected = {path.front()};
    float before = 0.0f;
    for (std::size_t j = 1; j + 1 < path.size(); ++j) {
      const float in = spline.GetNodes()[j - 1].distance;
      const float out = spline.GetNodes()[j].distance;
      for (std::int32_t m = sampling.perSide; m >= 1; --m)
        expected.push_back(
            spline.GetPositionAt(before + (1.0f - static_cast<float>(m) * sampling.step) * in));
      expected.push_back(path[j]);
      before += in;
      for (std::int32_t m = 1; m <= sampling.perSide; ++m)
        expected.push_back(spline.GetPositionAt(before + static_cast<float>(m) * sampling.step * out));
    }
    expected.push_back(path.back());
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i], expected[i]) << i;
  }
}

TEST(SplineRoundedNonUniformTest, FewNodesAndZeroDistancesGiveNoNaN) {
  // Two points: a curve, but no corner to sample.
  const RoundedNonUniform two = Through({XQVector3(0.0f, 0.0f, 0.0f), XQVector3(2.0f, 0.0f, 0.0f)});
  EXPECT_TRUE(Finite(two.GetNodes()[0].velocity));
  EXPECT_TRUE(Finite(two.GetNodes()[1].velocity));
  ExpectNear(two.GetPositionAt(1.0f), XQVector3(1.0f, 0.0f, 0.0f), 0.2f);
  std::vector<XQVector3> points = {XQVector3(1.0f, 2.0f, 3.0f)};
  std::vector<std::int32_t> flags = {5};
  two.Create(points, 4, 0.025f, &flags);
  EXPECT_EQ(points.size(), 1u);
  EXPECT_EQ(flags, (std::vector<std::int32_t>{5}));

  // One point and none: nothing to build, nothing read.
  const RoundedNonUniform one = Through({XQVector3(1.0f, 2.0f, 3.0f)});
  EXPECT_EQ(one.GetPositionAt(0.5f), XQVector3(1.0f, 2.0f, 3.0f));
  const RoundedNonUniform none = Through({});
  EXPECT_EQ(none.GetPositionAt(0.5f), XQVector3(0.0f, 0.0f, 0.0f));

  // Coincident neighbours, at either end and in the middle.
  const XQVector3 a(0.0f, 0.0f, 0.0f);
  const XQVector3 b(3.0f, 0.0f, 0.0f);
  const XQVector3 c(3.0f, 0.0f, 3.0f);
  const std::vector<std::vector<XQVector3>> paths = {{a, a}, {a, a, b}, {a, b, b}, {a, b, b, c}, {a, a, a}};
  for (std::size_t p = 0; p < paths.size(); ++p) {
    SCOPED_TRACE(p);
    const RoundedNonUniform spline = Through(paths[p]);
    for (const auto& node : spline.GetNodes()) EXPECT_TRUE(Finite(node.velocity));
    // The velocity at an end whose segment has no length is zero.
    if (paths[p][0] == paths[p][1]) {
      EXPECT_EQ(spline.GetNodes()[0].velocity, XQVector3(0.0f, 0.0f, 0.0f));
    }
    const std::size_t n = paths[p].size();
    if (paths[p][n - 2] == paths[p][n - 1]) {
      EXPECT_EQ(spline.GetNodes()[n - 1].velocity, XQVector3(0.0f, 0.0f, 0.0f));
    }
    for (float d = -0.5f; d <= spline.GetTotalLength() + 0.5f; d += 0.25f)
      EXPECT_TRUE(Finite(spline.GetPositionAt(d))) << d;
    spline.Create(points, 4, 0.025f, &flags);
    for (const XQVector3& point : points) EXPECT_TRUE(Finite(point));
  }
}

}  // namespace
