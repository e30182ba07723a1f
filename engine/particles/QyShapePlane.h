#pragma once
// A one-sided plane through its owner's origin.

#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleMaths.h"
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

// Inline: a collision's pass over a batch of particles calls them through
// the class, once per particle.
inline int QyShapePlane::RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0;
  const QyVector3 z = QyMatrixRow(*m, 2);
  const float den = QyParticleDot(z, -Xyz(direction));
  if (den < 1e-10f) return 0;
  t = QyParticleDot(z, Xyz(point) - QyMatrixRow(*m, 3)) / den;
  return 1;
}

inline float QyShapePlane::Distance(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0.0f;
  return QyParticleDot(QyMatrixRow(*m, 2), Xyz(point) - QyMatrixRow(*m, 3));
}
