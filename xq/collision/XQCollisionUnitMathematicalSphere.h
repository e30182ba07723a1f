#pragma once
// A sphere of a collision level.

#include "xq/collision/XQCollisionUnitMathematical.h"
#include "xq/maths/XQVector3.h"

/// A sphere (kind 1): its local centre and radius, and the world ones its
/// level placed last; all zero when made. The world radius is the local one
/// whatever scale the placement carries.
class XQCollisionUnitMathematicalSphere : public XQCollisionUnitMathematical {
 public:
  XQCollisionUnitMathematicalSphere() { m_kind = 1; }

  /// World centre = local centre transformed as a point; world radius =
  /// local radius.
  void Transform(const XQMatrix4& matrix) override;

  XQVector3 m_localCentre{0.0f, 0.0f, 0.0f};
  float m_localRadius = 0.0f;
  XQVector3 m_worldCentre{0.0f, 0.0f, 0.0f};
  float m_worldRadius = 0.0f;
};
