/*
 * Multiplies a four-float row vector by a 4x4 matrix, taking each result component from one matrix
 * column.
 */
#include "engine/common/QyVector4.h"

#include "engine/common/QyMatrix44.h"

QyVector4 QyVector4::Transform(const QyVector4& v, const QyMatrix44& m) {
  QyVector4 out;
  float* const result[4] = {&out.x, &out.y, &out.z, &out.w};
  for (int c = 0; c < 4; ++c) {
    *result[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + v.w * m.m[3][c];
  }
  return out;
}
