#pragma once
// A sphere around its owner's origin.

#include "engine/particles/QyShapeBase.h"

/// The sphere of `m_fRadius` (world units, whatever the owner's scale)
/// around the origin of the owner's world matrix.
class QyShapeSphere final : public QyShapeBase {
 public:
  explicit QyShapeSphere(float radius = 0.0f) : m_fRadius(radius) {}

  /// The nearer root of the ray with the unit direction (negative from
  /// inside or with the sphere behind); no hit for a zero direction or a
  /// negative discriminant.
  int RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const override;
  /// |point - O| - radius.
  float Distance(const QyVector4& point) const override;
  /// point - O, normalised.
  QyVector4 NormalAt(const QyVector4& point) const override;

  float m_fRadius = 0.0f;
};
