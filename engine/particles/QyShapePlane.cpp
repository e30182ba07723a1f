#include "engine/particles/QyShapePlane.h"

#include "engine/particles/QyParticleDrawing.h"

int QyShapePlane::RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0;
  const QyVector3 z = QyMatrixRow(*m, 2);
  const float den = QyVector3::Dot(z, -Xyz(direction));
  if (den < 1e-10f) return 0;
  t = QyVector3::Dot(z, Xyz(point) - QyMatrixRow(*m, 3)) / den;
  return 1;
}

float QyShapePlane::Distance(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0.0f;
  return QyVector3::Dot(QyMatrixRow(*m, 2), Xyz(point) - QyMatrixRow(*m, 3));
}

QyVector4 QyShapePlane::NormalAt(const QyVector4& /*point*/) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return QyVector4();
  QyVector3 z = QyMatrixRow(*m, 2);
  z.Normalise();
  return Direction(z);
}
