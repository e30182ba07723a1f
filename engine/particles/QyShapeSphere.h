#pragma once
// A sphere around its owner's origin.

#include <cmath>

#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleMaths.h"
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

// Inline: a collision's pass over a batch of particles calls them through
// the class, once per particle.
inline int QyShapeSphere::RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0;
  const QyVector3 r = Xyz(point) - QyMatrixRow(*m, 3);
  const QyVector3 d = QyParticleUnit(Xyz(direction));
  const float a = QyParticleDot(d, d);
  if (a == 0.0f) return 0;
  const float b = 2.0f * QyParticleDot(d, r);
  const float c = QyParticleDot(r, r) - m_fRadius * m_fRadius;
  const float q = b * b - 4.0f * a * c;
  if (q < 0.0f) return 0;
  t = (-b - std::sqrt(q)) / (2.0f * a);
  return 1;
}

inline float QyShapeSphere::Distance(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0.0f;
  return QyParticleLength(Xyz(point) - QyMatrixRow(*m, 3)) - m_fRadius;
}
