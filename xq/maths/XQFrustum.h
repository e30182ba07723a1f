#pragma once
// The framework's view volume of six planes.

#include "xq/maths/XQPlane.h"

/// Six planes whose fronts face out of the volume.
class XQFrustum {
 public:
  XQPlane m_planes[6];

  /// False as soon as p lies in front of one of the planes (taken in order),
  /// else true: points on a plane are inside.
  bool ContainsPoint(const XQVector3& p) const;
};
