/*
 * Gives the plane's normal, the same for every point and of unit length, unlike the raw axis used
 * for distances.
 */
#include "engine/particles/QyShapePlane.h"

#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleMaths.h"

QyVector4 QyShapePlane::NormalAt(const QyVector4& /*point*/) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return QyVector4();
  QyVector3 z = QyMatrixRow(*m, 2);
  z.Normalise();
  return Direction(z);
}
