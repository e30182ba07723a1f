/*
 * Narrows the plane's ray hit to a circle, using the t the plane has just written.
 */
#include "engine/particles/QyShapeDisk.h"

#include "engine/particles/QyParticleDrawing.h"

int QyShapeDisk::RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const {
  if (!QyShapePlane::RayIntersect(t, point, direction)) return 0;
  const QyVector3 hit = Xyz(point) + QyVector3::Scale(t, Xyz(direction));
  // GetMatrix is not null here, since the plane's test fails without a matrix.
  const QyVector3 r = hit - QyMatrixRow(*GetMatrix(), 3);
  return QyVector3::Dot(r, r) < m_fRadius * m_fRadius ? 1 : 0;
}
