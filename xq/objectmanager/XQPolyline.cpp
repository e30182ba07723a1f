#include "xq/objectmanager/XQPolyline.h"

namespace {

XQVector3 Along(const XQVector3& start, const XQVector3& direction, float scale) {
  return XQVector3(start.x + direction.x * scale, start.y + direction.y * scale,
                   start.z + direction.z * scale);
}

// The distance from the start of the projection of p on the segment's line,
// in the segment's own length unit. A segment of length 0 has no direction:
// every point projects on its start (t = 0) instead of dividing by zero.
float Projection(const XQPolylineSegment& s, const XQVector3& p) {
  if (!(s.length > 0.0f)) return 0.0f;
  const float inverse = 1.0f / s.length;
  return ((p.x - s.start.x) * s.direction.x + (p.y - s.start.y) * s.direction.y +
          (p.z - s.start.z) * s.direction.z) *
         inverse;
}

// The closest point of the segment to p and its distance from the start.
XQVector3 ClosestOnSegment(const XQPolylineSegment& s, const XQVector3& p, float& outT) {
  const float t = Projection(s, p);
  if (t <= 0.0f) {
    outT = 0.0f;
    return s.start;
  }
  if (t >= s.length) {
    outT = s.length;
    return Along(s.start, s.direction, 1.0f);
  }
  outT = t;
  return Along(s.start, s.direction, t / s.length);
}

// The point at distance x from the start: S + x D / |D|; a zero direction
// gives the start.
XQVector3 PointOnSegment(const XQPolylineSegment& s, float x) {
  const float length = s.direction.Length();
  if (!(length > 0.0f)) return s.start;
  return Along(s.start, s.direction, x / length);
}

}  // namespace

XQPolyline BindPolyline(float totalLength, std::span<const XQPolylineSegment> segments) {
  return XQPolyline{static_cast<std::uint32_t>(segments.size()), totalLength, segments};
}

void ClosestPoint(const XQPolyline& polyline, const XQVector3& point, XQVector3& outPoint, float& outDistance,
                  std::uint32_t* outSegment) {
  const std::span<const XQPolylineSegment> segments = polyline.segments;
  if (segments.empty()) {
    outPoint = XQVector3(0.0f, 0.0f, 0.0f);
    outDistance = 0.0f;
    if (outSegment) *outSegment = 0;
    return;
  }
  float best = 1e10f;
  std::size_t index = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    float t = 0.0f;
    const float d = XQSquaredDistance(point, ClosestOnSegment(segments[i], point, t));
    if (d < best) {
      best = d;
      index = i;
    }
  }
  float t = 0.0f;
  outPoint = ClosestOnSegment(segments[index], point, t);
  float before = 0.0f;
  for (std::size_t i = 0; i < index; ++i) before += segments[i].length;
  outDistance = before + t;
  if (outSegment) *outSegment = static_cast<std::uint32_t>(index);
}

XQVector3 PointAtDistance(const XQPolyline& polyline, float distance) {
  const std::span<const XQPolylineSegment> segments = polyline.segments;
  if (segments.empty()) return XQVector3(0.0f, 0.0f, 0.0f);
  if (distance <= 0.0f) return segments.front().start;
  if (distance >= polyline.totalLength) {
    const XQPolylineSegment& last = segments.back();
    return Along(last.start, last.direction, 1.0f);
  }
  float before = 0.0f;
  std::size_t i = 0;
  while (i + 1 < segments.size() && before + segments[i].length <= distance) {
    before += segments[i].length;
    ++i;
  }
  return PointOnSegment(segments[i], distance - before);
}
