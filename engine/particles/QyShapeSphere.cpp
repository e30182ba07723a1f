/*
 * Gives the sphere's normal from the owner's origin alone, so the node's rotation and scale play
 * no part.
 */
#include "engine/particles/QyShapeSphere.h"

#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleMaths.h"

QyVector4 QyShapeSphere::NormalAt(const QyVector4& point) const {
  const QyMatrix44* m = GetMatrix();
  if (!m) return QyVector4();
  QyVector3 n = Xyz(point) - QyMatrixRow(*m, 3);
  n.Normalise();
  return Direction(n);
}
