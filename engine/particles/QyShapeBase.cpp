/*
 * Inverts an affine matrix into a local copy, which reaches the caller only once it has passed
 * every check.
 */
#include "engine/particles/QyShapeBase.h"

#include <cmath>

bool QyParticleInvertAffine(const QyMatrix44& m, QyMatrix44& inverse) {
  const float det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
                    m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
                    m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
  if (det == 0.0f || !std::isfinite(det)) return false;
  QyMatrix44 result = m;
  result.InverseAffine();
  // A tiny determinant can pass the test above and still make the inverse overflow.
  for (const auto& row : result.m) {
    for (float value : row) {
      if (!std::isfinite(value)) return false;
    }
  }
  inverse = result;
  return true;
}
