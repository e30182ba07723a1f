#include "engine/particles/QyShapeSphere.h"

#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleMaths.h"

#include <cmath>

int QyShapeSphere::RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const {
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

float QyShapeSphere::Distance(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return 0.0f;
  return QyParticleLength(Xyz(point) - QyMatrixRow(*m, 3)) - m_fRadius;
}

QyVector4 QyShapeSphere::NormalAt(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return QyVector4();
  QyVector3 n = Xyz(point) - QyMatrixRow(*m, 3);
  n.Normalise();
  return Direction(n);
}
