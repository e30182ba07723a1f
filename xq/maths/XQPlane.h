#pragma once
// The framework's plane.

#include "xq/maths/XQVector3.h"

/// A normal and a distance: points p with normal . p + distance > 0 lie in front.
class XQPlane {
 public:
  XQVector3 m_normal{0.0f, 0.0f, 0.0f};
  float m_distance = 0.0f;

  XQPlane() = default;
  XQPlane(const XQPlane& other) = default;
  XQPlane& operator=(const XQPlane& other) = default;
  ~XQPlane() = default;
  /// The plane through three points, as `SetFromPoints`.
  XQPlane(const XQVector3& a, const XQVector3& b, const XQVector3& c);

  /// normal = (a - c) x (b - c), normalised (left as it is when not longer than
  /// 1e-7); distance = -(c . normal).
  void SetFromPoints(const XQVector3& a, const XQVector3& b, const XQVector3& c);
  /// normal . p + distance > 0.
  bool IsInFront(const XQVector3& p) const;
};
