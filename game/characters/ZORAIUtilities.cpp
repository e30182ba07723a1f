/*
 * Geometry helpers for lines, planes and surface slopes, and a shuffle for index lists. The slope
 * tests take the normal's dot product with the up axis as a cosine, so they expect normals of unit
 * length. Both intersection functions leave their output untouched when there is no usable
 * crossing.
 */
#include "game/characters/ZORAIUtilities.h"

#include <cmath>
#include <utility>

#include "engine/common/QyRand.h"

namespace {

// Slope of a line whose ends share their x.
constexpr float kVerticalSlope = 1e10f;

float Slope(const XQVector2& a, const XQVector2& b) {
  const float dx = b.x - a.x;
  return dx == 0.0f ? kVerticalSlope : (b.y - a.y) / dx;
}

}  // namespace

float ZORIntersectSegmentWithPlane(const XQVector3& planePoint, const XQVector3& planeNormal,
                                   const XQVector3& start, XQVector3& end) {
  XQVector3 along;
  end.Subtract(start, along);
  const float denominator = planeNormal.Dot(along);
  if (denominator == 0.0f) return 1.0f;
  // From y = 4 to y = -4 through the plane y = 0 this gives -4 / -8 = 0.5, and end moves to the
  // crossing. The value is not clamped: a plane beyond end gives more than 1 and moves end
  // outwards.
  const float t = (planeNormal.Dot(planePoint) - planeNormal.Dot(start)) / denominator;
  if (!std::isfinite(t)) return 1.0f;
  XQVector3 step;
  along.Scale(step, t);
  start.Add(step, end);
  return t;
}

bool ZORIntersectLines2D(const XQVector2& p1, const XQVector2& p2, const XQVector2& p3, const XQVector2& p4,
                         XQVector2& out) {
  const float m1 = Slope(p1, p2);
  const float m2 = Slope(p3, p4);
  const float denominator = m2 - m1;
  if (denominator == 0.0f) return false;
  const float c1 = p1.y - p1.x * m1;
  const float c2 = p3.y - p3.x * m2;
  // For y = x and y = 2 - x: x = (0 - 2) / (-1 - 1) = 1, and y comes out as 1 too.
  const float x = (c1 - c2) / denominator;
  const float y = (m2 * c1 - m1 * c2) / denominator;
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  out = XQVector2(x, y);
  return true;
}

bool ZORIsNearlyVerticalSurface(const XQVector3& normal) {
  return std::fabs(normal.Dot(XQVector3::UnitY)) <= ZOR_NEARLY_VERTICAL_SINE;
}

bool ZORIsSteepOrFlatSurface(const XQVector3& normal) {
  // Accepts near-level surfaces facing up or down, floors and ceilings alike.
  const float upness = normal.Dot(XQVector3::UnitY);
  return upness >= ZOR_WALKABLE_COSINE || upness <= -ZOR_WALKABLE_COSINE;
}

bool ZORIsWithinThreeDegrees(const XQVector3& a, const XQVector3& b) {
  return a.Dot(b) >= ZOR_THREE_DEGREES_COSINE;
}

bool ZORIsWalkableSurface(const XQVector3& normal) {
  return normal.Dot(XQVector3::UnitY) >= ZOR_WALKABLE_COSINE;
}

bool ZORIsNotWalkableSurface(const XQVector3& normal) {
  return normal.Dot(XQVector3::UnitY) < ZOR_WALKABLE_COSINE;
}

void ZORShuffleIndices(std::vector<std::int32_t>& indices, std::int32_t swaps) {
  const std::size_t n = indices.size();
  // An empty list would divide by zero below. Lists this short also draw no random numbers.
  if (n < 2) return;
  for (std::int32_t i = 0; i < swaps; ++i) {
    const auto a = static_cast<std::size_t>(QyRand()) % n;
    const auto b = static_cast<std::size_t>(QyRand()) % n;
    std::swap(indices[a], indices[b]);
  }
}
