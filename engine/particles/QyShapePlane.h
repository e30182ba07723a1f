#pragma once
// A one-sided plane through its owner's origin.

#include "engine/particles/QyShapeBase.h"

/// The plane through the owner's origin O with the owner's Z axis as its
/// normal (not normalised: distances grow with the axis's scale). It is
/// one-sided: a ray meets it only when running against the normal.
class QyShapePlane : public QyShapeBase {
 public:
  /// den = Z . -direction; no hit when den < 1e-10, else t = Z . (point - O)
  /// / den.
  int RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const override;
  /// Z . (point - O).
  float Distance(const QyVector4& point) const override;
  /// Z, normalised.
  QyVector4 NormalAt(const QyVector4& point) const override;
};
