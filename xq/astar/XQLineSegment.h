#pragma once
// A line segment between two points, with the tests that path building
// makes in the horizontal (x-z) plane.

#include "xq/maths/XQVector3.h"

/// The segment from `m_start` to `m_end`.
class XQLineSegment {
 public:
  XQVector3 m_start{};
  XQVector3 m_end{};

  XQLineSegment() = default;
  XQLineSegment(const XQVector3& start, const XQVector3& end) : m_start(start), m_end(end) {}

  /// Crosses this segment with `other` in the x-z plane. True, with `out` the
  /// crossing point on `other` (its y taken along `other`), when the two
  /// cross at parameters within [0, 1] on both; false for parallel segments,
  /// for a crossing outside either segment, and for two segments that meet
  /// only at both their ends. `out` is written only when true.
  bool IntersectXZ(const XQLineSegment& other, XQVector3& out) const;

  /// The point of the segment nearest to `point` in the x-z plane, taken in
  /// 3D. False when the segment has no horizontal length or the nearest
  /// point would lie beyond either end; otherwise `out` is that point, and
  /// the answer is whether it lies within `maxDistance` of `point` in 3D.
  bool ClosestPointWithin(const XQVector3& point, float maxDistance, XQVector3& out) const;
};
