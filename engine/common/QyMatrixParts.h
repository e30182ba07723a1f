#pragma once
// Rows and the transpose of a 4x4 matrix.

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"

/// Row `i` of a matrix (0-2 the axes, 3 the translation).
inline QyVector3 QyMatrixRow(const QyMatrix44& m, int i) {
  return QyVector3(m.m[i][0], m.m[i][1], m.m[i][2]);
}

/// The transpose of all 4x4 elements.
inline QyMatrix44 QyTransposed(const QyMatrix44& a) {
  QyMatrix44 t;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) t.m[r][c] = a.m[c][r];
  }
  return t;
}
