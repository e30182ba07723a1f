/*
 * Checks the nearest-point search and the point-by-distance lookup on small chains whose answers
 * can be worked out by hand. Corner lists become segments, and these are bound with a total length
 * to a polyline that both queries read. The polyline holds a span and no copy, so the vector
 * behind it must stay alive and must not reallocate while the polyline is in use.
 */
#include "xq/objectmanager/XQPolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Joins each corner to the next, so n corners give n - 1 segments. Writing the bound as i + 1
// keeps an empty list from wrapping size() - 1. Two equal corners in a row give a segment with a
// zero direction and length 0.
std::vector<XQPolylineSegment> Chain(const std::vector<XQVector3>& corners) {
  std::vector<XQPolylineSegment> segments;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const XQVector3& a = corners[i];
    const XQVector3& b = corners[i + 1];
    const XQVector3 d(b.x - a.x, b.y - a.y, b.z - a.z);
    segments.push_back({a, d, d.Length()});
  }
  return segments;
}

float Total(const std::vector<XQPolylineSegment>& segments) {
  float total = 0;
  for (const auto& s : segments) total += s.length;
  return total;
}

void ExpectPointNear(const XQVector3& a, const XQVector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(XQPolylineTest, ClosestPointAndItsDistanceAlong) {
  // An L: (0,0,0) -> (4,0,0) -> (4,4,0).
  const auto segments = Chain({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  const XQPolyline line = BindPolyline(Total(segments), segments);
  const struct {
    XQVector3 query;
    XQVector3 point;
    float distance;
    std::uint32_t segment;
  } cases[] = {
      {{1, 1, 0}, {1, 0, 0}, 1, 0},  {{-3, 0, 0}, {0, 0, 0}, 0, 0},  // before the start: clamped to it
      {{6, 3, 0}, {4, 3, 0}, 7, 1},                                  // on the second segment
      {{9, 9, 0}, {4, 4, 0}, 8, 1},                                  // beyond the end
      {{5, -1, 0}, {4, 0, 0}, 4, 0},  // the shared corner is nearest on both: the earlier
      {{3, 1, 0}, {3, 0, 0}, 3, 0},   // equally near both segments: the earlier
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.query.x << "," << c.query.y);
    XQVector3 point;
    float distance = -1;
    std::uint32_t segment = 99;
    // For (6,3,0) the first segment offers (4,0,0) at squared distance 13 and the second (4,3,0)
    // at 4, so the second wins and the distance along is 4 + 3 = 7.
    ClosestPoint(line, c.query, point, distance, &segment);
    ExpectPointNear(point, c.point);
    EXPECT_NEAR(distance, c.distance, 1e-5f);
    EXPECT_EQ(segment, c.segment);
  }
}

TEST(XQPolylineTest, PointAtDistanceClampsToTheEnds) {
  const auto segments = Chain({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
  const XQPolyline line = BindPolyline(Total(segments), segments);
  ExpectPointNear(PointAtDistance(line, -2), {0, 0, 0});
  ExpectPointNear(PointAtDistance(line, 0), {0, 0, 0});
  ExpectPointNear(PointAtDistance(line, 3), {3, 0, 0});
  // Distance 4 uses up the whole first segment, so the lookup moves on and answers with the start
  // of the second.
  ExpectPointNear(PointAtDistance(line, 4), {4, 0, 0});
  ExpectPointNear(PointAtDistance(line, 6), {4, 2, 0});
  ExpectPointNear(PointAtDistance(line, 8), {4, 4, 0});
  ExpectPointNear(PointAtDistance(line, 80), {4, 4, 0});

  // One segment: distances clamp to 0 .. length.
  const auto one = Chain({{1, 1, 1}, {1, 1, 3}});
  const XQPolyline single = BindPolyline(2, one);
  ExpectPointNear(PointAtDistance(single, 1), {1, 1, 2});
  ExpectPointNear(PointAtDistance(single, 5), {1, 1, 3});
  XQVector3 point;
  float distance = 0;
  // The projection lies 9 from the start and is cut to the segment's length of 2.
  ClosestPoint(single, XQVector3(1, 1, 10), point, distance);
  ExpectPointNear(point, {1, 1, 3});
  EXPECT_FLOAT_EQ(distance, 2);
}

TEST(XQPolylineTest, ZeroLengthSegmentsAndEmptyPolylinesStayFinite) {
  // A segment of length 0 acts as its start point, never as NaN.
  const std::vector<XQPolylineSegment> degenerate = {{{2, 2, 2}, {0, 0, 0}, 0}};
  const XQPolyline dot = BindPolyline(0, degenerate);
  XQVector3 point;
  float distance = -1;
  ClosestPoint(dot, XQVector3(5, 5, 5), point, distance);
  ExpectPointNear(point, {2, 2, 2});
  EXPECT_EQ(distance, 0);
  // 0.5 is beyond the total of 0, so this takes the branch for the end of the chain.
  ExpectPointNear(PointAtDistance(dot, 0.5f), {2, 2, 2});

  auto mixed = Chain({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}});
  const XQPolyline withDot = BindPolyline(Total(mixed), mixed);
  ClosestPoint(withDot, XQVector3(1, 1, 0), point, distance);
  ExpectPointNear(point, {1, 0, 0});
  EXPECT_FLOAT_EQ(distance, 1);
  ExpectPointNear(PointAtDistance(withDot, 2), {2, 0, 0});
  // The stated total of 3 keeps distance 1 below the end, so the lookup reaches the zero-length
  // segment itself, where dividing by its length would give NaN.
  EXPECT_FALSE(std::isnan(PointAtDistance(BindPolyline(3, {mixed.data(), 1}), 1).x));

  // No segments: the zero point at distance 0, no segment read.
  const XQPolyline empty = BindPolyline(0, {});
  // Values other than the expected ones go in first, so the checks show that the outputs are
  // written.
  point = XQVector3(7, 7, 7);
  std::uint32_t segment = 99;
  ClosestPoint(empty, XQVector3(1, 2, 3), point, distance, &segment);
  ExpectPointNear(point, {0, 0, 0});
  EXPECT_EQ(distance, 0);
  EXPECT_EQ(segment, 0u);
  ExpectPointNear(PointAtDistance(empty, 3), {0, 0, 0});
}

}  // namespace
