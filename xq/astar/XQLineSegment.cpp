/*
 * Answers two questions about segments in the x-z plane, where two of them cross and which point
 * of one is nearest to a given point, taking the height from the parameter found there.
 */
#include "xq/astar/XQLineSegment.h"

namespace {

// True for a parameter inside [0, 1]; NaN is outside.
bool Within(float t) {
  return t >= 0.0f && t <= 1.0f;
}

}  // namespace

bool XQLineSegment::IntersectXZ(const XQLineSegment& other, XQVector3& out) const {
  const XQVector3& p0 = m_start;
  const XQVector3& p1 = m_end;
  const XQVector3& q0 = other.m_start;
  const XQVector3& q1 = other.m_end;
  const float den = (p1.x - p0.x) * (q1.z - q0.z) - (q1.x - q0.x) * (p1.z - p0.z);
  // Zero when the directions are parallel in x-z or either segment has no horizontal length.
  if (den == 0.0f) return false;
  const float ua = ((q1.x - q0.x) * (p0.z - q0.z) - (p0.x - q0.x) * (q1.z - q0.z)) / den;
  const float ub = ((p1.x - p0.x) * (p0.z - q0.z) - (p0.x - q0.x) * (p1.z - p0.z)) / den;
  if (ua == 1.0f && ub == 1.0f) return false;
  if (!Within(ua) || !Within(ub)) return false;
  out = XQVector3(q0.x + (q1.x - q0.x) * ub, q0.y + (q1.y - q0.y) * ub, q0.z + (q1.z - q0.z) * ub);
  return true;
}

bool XQLineSegment::ClosestPointWithin(const XQVector3& point, float maxDistance, XQVector3& out) const {
  const float dx = m_end.x - m_start.x;
  const float dz = m_end.z - m_start.z;
  const float lengthSquared = dx * dx + dz * dz;
  if (lengthSquared == 0.0f) return false;
  // The projection onto the segment as a fraction of its length: from (0,0,0) to (0,4,4), point
  // (1,1,1) gives 4 / 16 = 0.25.
  const float t = ((point.x - m_start.x) * dx + (point.z - m_start.z) * dz) / lengthSquared;
  if (!Within(t)) return false;
  out = XQVector3(m_start.x + dx * t, m_start.y + (m_end.y - m_start.y) * t, m_start.z + dz * t);
  const float ox = out.x - point.x;
  const float oy = out.y - point.y;
  const float oz = out.z - point.z;
  return ox * ox + oy * oy + oz * oz <= maxDistance * maxDistance;
}
