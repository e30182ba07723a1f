/*
 * Answers ray, distance and normal queries in the owner's local frame, where the cylinder is
 * centred on the origin. Distance and NormalAt share one split into side and end regions, so they
 * agree on the surface a point belongs to. Ray parameters and distances stay in local terms;
 * normals are turned back into world space.
 */
#include "engine/particles/QyShapeCylinder.h"

#include "engine/particles/QyParticleDrawing.h"

#include <cmath>

int QyShapeCylinder::RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const {
  const QyMatrix44* m = GetMatrix();
  QyMatrix44 inverse;
  if (!m || !QyParticleInvertAffine(*m, inverse)) return 0;
  const QyVector3 p = QyVector3::TransformPoint(Xyz(point), inverse);
  const QyVector3 d = QyVector3::TransformNormal(Xyz(direction), inverse);
  const float h = m_fHalfHeight;
  const float r = m_fRadius;
  if (std::fabs(p.z) > h) {
    const float s = QyShapeSign(p.z);
    if (d.z * s >= 0.0f) return 0;
    const float den = -d.z * s;
    // A ray almost parallel to the end plane skips the division and is tested against the side
    // alone.
    if (den >= 1e-10f) {
      const float endT = (std::fabs(p.z) - h) / den;
      const float x = p.x + endT * d.x;
      const float y = p.y + endT * d.y;
      if (x * x + y * y < r * r) {
        t = endT;
        return 1;
      }
    }
  }
  const float a = d.x * d.x + d.y * d.y;
  const float b = 2.0f * (d.x * p.x + d.y * p.y);
  const float c = p.x * p.x + p.y * p.y - r * r;
  const float discriminant = b * b - 4.0f * a * c;
  // The negated test also turns NaN into a miss. A ray along the axis has a = b = 0, so it leaves
  // here before the division by 2a.
  if (!(discriminant > 0.0f)) return 0;
  t = (-b - std::sqrt(discriminant)) / (2.0f * a);
  return 1;
}

bool QyShapeCylinder::InSideRegion(const QyVector3& local, QyVector3& n) const {
  n = local;
  n.Normalise();
  // The |z| of the unit vector from the centre to the rim: radius 1 and half height 2 give about
  // 0.894, and flatter directions belong to the side.
  const float k = m_fHalfHeight / std::sqrt(m_fRadius * m_fRadius + m_fHalfHeight * m_fHalfHeight);
  return k > std::fabs(n.z);
}

float QyShapeCylinder::Distance(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  QyMatrix44 inverse;
  if (!m || !QyParticleInvertAffine(*m, inverse)) return 0.0f;
  const QyVector3 p = QyVector3::TransformPoint(Xyz(point), inverse);
  QyVector3 n;
  if (InSideRegion(p, n)) {
    const float rho = std::sqrt(p.x * p.x + p.y * p.y);
    // On the axis the side lies a radius away in every direction.
    if (rho == 0.0f) return -m_fRadius;
    // Measured along the line from the centre, not straight to the side: with radius 1 and half
    // height 2, (3, 0, 3) gives 2/3 * 4.24 = 2.83, not 2.
    return (rho - m_fRadius) / rho * QyVector3::Length(p);
  }
  const float s = QyShapeSign(n.z);
  return s * (p.z - m_fHalfHeight * s);
}

QyVector4 QyShapeCylinder::NormalAt(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  QyMatrix44 inverse;
  if (!m || !QyParticleInvertAffine(*m, inverse)) return QyVector4();
  const QyVector3 p = QyVector3::TransformPoint(Xyz(point), inverse);
  QyVector3 n;
  if (InSideRegion(p, n)) {
    QyVector3 radial(p.x, p.y, 0.0f);
    radial.Normalise();
    return Direction(QyVector3::TransformNormal(radial, *m));
  }
  return Direction(QyVector3::Scale(QyShapeSign(n.z), QyMatrixRow(*m, 2)));
}
