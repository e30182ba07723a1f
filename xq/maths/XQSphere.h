#pragma once
// The framework's sphere.

#include "xq/maths/XQVector3.h"

/// A centre and a radius.
class XQSphere {
 public:
  XQVector3 m_centre{0.0f, 0.0f, 0.0f};
  float m_radius = 0.0f;

  /// |p - centre|^2 < radius^2: points on the surface are outside.
  bool ContainsPoint(const XQVector3& p) const;
};
