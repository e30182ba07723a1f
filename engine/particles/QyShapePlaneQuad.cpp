/*
 * Cuts the plane's ray hit down to a parallelogram by testing it against four edges.
 */
#include "engine/particles/QyShapePlaneQuad.h"

#include "engine/particles/QyParticleDrawing.h"

int QyShapePlaneQuad::RayIntersect(float& t, const QyVector4& point, const QyVector4& direction) const {
  t = 0.0f;
  float planeT = 0.0f;
  if (!QyShapePlane::RayIntersect(planeT, point, direction)) return 0;
  t = planeT;
  const QyMatrix44& m = *GetMatrix();
  const QyVector3 x = QyMatrixRow(m, 0);
  const QyVector3 y = QyMatrixRow(m, 1);
  const QyVector3 wx = QyVector3::Scale(m_fHalfWidth, x);
  const QyVector3 hy = QyVector3::Scale(m_fHalfHeight, y);
  const QyVector3 v = (Xyz(point) - QyMatrixRow(m, 3)) + QyVector3::Scale(t, Xyz(direction));
  // Each test takes a corner on one edge and the axis pointing inwards from it. With w = 2 and a
  // unit X, x = 1.9 gives -0.1 * -1 = 0.1, inside; x = 2 gives 0, a miss.
  const bool inside = QyVector3::Dot(v - (wx + hy), -x) > 0.0f && QyVector3::Dot(v - (hy - wx), -y) > 0.0f &&
                      QyVector3::Dot(v - (-wx - hy), x) > 0.0f && QyVector3::Dot(v - (wx - hy), y) > 0.0f;
  return inside ? 1 : 0;
}
