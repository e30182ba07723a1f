#pragma once
// A line segment of a collision level.

#include "xq/collision/XQCollisionUnitMathematical.h"
#include "xq/maths/XQVector3.h"

/// A line segment (kind 2): two local end points and the two world ones its
/// level placed last; all zero when made.
class XQCollisionUnitMathematicalLine : public XQCollisionUnitMathematical {
 public:
  XQCollisionUnitMathematicalLine() { m_kind = 2; }

  /// Both end points transformed as points.
  void Transform(const XQMatrix4& matrix) override;

  XQVector3 m_localPoints[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
  XQVector3 m_worldPoints[2] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
};
