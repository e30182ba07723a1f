#pragma once
// The framework's rotation as a quaternion.

#include "xq/maths/XQVector3.h"

class XQMatrix4;
class XQSaveItems;

/// A quaternion: the vector part `v` and the scalar part `s` (16 bytes).
/// Default: the identity, v = (0, 0, 0), s = 1.
class XQQuat {
 public:
  XQVector3 v{0.0f, 0.0f, 0.0f};
  float s = 1.0f;

  constexpr XQQuat() = default;
  constexpr XQQuat(const XQVector3& vector, float scalar) : v(vector), s(scalar) {}

  /// The quaternion of the 3x3 rotation part of the matrix (largest-diagonal
  /// method).
  static XQQuat FromMatrix(const XQMatrix4& m);
  /// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter
  /// arc (b is negated when a . b is negative).
  static XQQuat Slerp(const XQQuat& a, const XQQuat& b, float t);

  /// The saved-field list "XQQuat": "v" (vector), "s" (float), 16 bytes.
  static XQSaveItems& GetSaveItems();
};

static_assert(sizeof(XQQuat) == 16);
