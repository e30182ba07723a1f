#pragma once
// Chains of straight segments from a set's paths: nearest points and points
// along them.

#include <cstdint>
#include <span>

#include "xq/maths/XQVector3.h"

/// The square of the distance between two points.
inline float XQSquaredDistance(const XQVector3& a, const XQVector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

/// One segment: its start, the vector from its start to its end, and the
/// length of that vector.
struct XQPolylineSegment {
  XQVector3 start{0.0f, 0.0f, 0.0f};
  XQVector3 direction{0.0f, 0.0f, 0.0f};
  float length = 0.0f;
};

/// A polyline of a loaded set: the segment count, the sum of the segment
/// lengths as stored, and the segments (which live in the set's image).
struct XQPolyline {
  std::uint32_t count = 0;
  float totalLength = 0.0f;
  std::span<const XQPolylineSegment> segments;
};

/// Binds a path record's segments to its polyline: the count as stored and
/// the segments given (the decoded segments of the record).
XQPolyline BindPolyline(float totalLength, std::span<const XQPolylineSegment> segments);

/// The point of the polyline nearest to `point`: `outPoint`, its distance
/// along the polyline `outDistance` and, when asked, the index of its segment.
/// Ties keep the earlier segment. A segment of length 0 acts as its start
/// point; a polyline without segments answers the zero point at distance 0
/// (segment 0). Allocates nothing.
void ClosestPoint(const XQPolyline& polyline, const XQVector3& point, XQVector3& outPoint, float& outDistance,
                  std::uint32_t* outSegment = nullptr);

/// The point at distance `distance` along the polyline: the first start for
/// a distance at or below 0, the last end at or beyond the total length. A
/// segment of length 0 gives its start; a polyline without segments the zero
/// point.
XQVector3 PointAtDistance(const XQPolyline& polyline, float distance);
