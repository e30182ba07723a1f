/*
 * Multiplies a 3x3 matrix by the 3x3 part of a 4x4 one, leaving out translation and column 3.
 */
#include "engine/common/QyMatrix33.h"

#include "engine/common/QyMatrix44.h"

QyMatrix33 QyMatrix33::Transform(const QyMatrix33& in, const QyMatrix44& m44) {
  QyMatrix33 out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      out.m[r][c] = in.m[r][0] * m44.m[0][c] + in.m[r][1] * m44.m[1][c] + in.m[r][2] * m44.m[2][c];
    }
  }
  return out;
}
