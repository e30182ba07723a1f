#include "engine/particles/QyShapePlane.h"

#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleMaths.h"

int QyShapePlane::RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0;
  const QyVector3 z = QyMatrixRow(*m, 2);
  const float den = QyParticleDot(z, -Xyz(direction));
  if (den < 1e-10f) return 0;
  t = QyParticleDot(z, Xyz(point) - QyMatrixRow(*m, 3)) / den;
  return 1;
}

float QyShapePlane::Distance(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0.0f;
  return QyParticleDot(QyMatrixRow(*m, 2), Xyz(point) - QyMatrixRow(*m, 3));
}

QyVector4 QyShapePlane::NormalAt(const QyVector4& /*point*/) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return QyVector4();
  QyVector3 z = QyMatrixRow(*m, 2);
  z.Normalise();
  return Direction(z);
}
