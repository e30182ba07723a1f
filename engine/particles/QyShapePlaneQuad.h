#pragma once
// A one-sided parallelogram of its owner's plane.

#include "engine/particles/QyShapePlane.h"

/// The parallelogram of the owner's plane (`QyShapePlane`) with corners
/// O +- w X +- h Y (X, Y the owner's axes, w and h in its local units).
/// Distance and normal are the plane's.
class QyShapePlaneQuad final : public QyShapePlane {
 public:
  QyShapePlaneQuad(float halfWidth = 1.0f, float halfHeight = 1.0f)
      : m_fHalfWidth(halfWidth), m_fHalfHeight(halfHeight) {}

  /// t = 0, then the plane's test (0 with t = 0 when it fails); 1 when the
  /// hit lies strictly inside all four edges, else 0 with the plane's t.
  int RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const override;

  float m_fHalfWidth = 1.0f;
  float m_fHalfHeight = 1.0f;
};
