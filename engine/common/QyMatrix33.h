#pragma once
// The engine's 3x3 matrix.

struct QyMatrix44;

/// Three rows of three 32-bit floats, m[row][column].
struct QyMatrix33 {
  float m[3][3] = {};

  /// Each of the three rows of `in` times the 3x3 part of `m44`: the product of
  /// the two 3x3 parts.
  static QyMatrix33 Transform(const QyMatrix33& in, const QyMatrix44& m44);
};

static_assert(sizeof(QyMatrix33) == 36);
