#pragma once
// The engine's rotation quaternion.

#include "engine/common/QyVector3.h"

struct QyMatrix44;

/// x, y, z, w as 32-bit floats: (x, y, z) is the vector part, w the scalar part.
struct QyQuaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr QyQuaternion() = default;
  constexpr QyQuaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

  /// (0, 0, 0, 1).
  static const QyQuaternion Identity;

  /// (sin(angle / 2) axis, cos(angle / 2)) for a unit axis and an angle in radians.
  static QyQuaternion FromAxisAngle(const QyVector3& axis, float angle);
  /// The quaternion of the rotation in the 3x3 part of m (largest-diagonal
  /// method; the inverse of `ToMatrix44`).
  static QyQuaternion FromMatrix(const QyMatrix44& m);

  /// In place: this becomes this q (vector part w q.v + q.w v + v x q.v, scalar
  /// part w q.w - v . q.v).
  void Multiply(const QyQuaternion& q);
  /// Divides the four components by the length and returns 1; a zero length
  /// returns 0 and leaves the quaternion unchanged.
  int Normalise();
  /// In place: spherical interpolation from this (t = 0) to q (t = 1) along the
  /// shorter arc; nearly equal quaternions are blended linearly.
  void Slerp(const QyQuaternion& q, float t);
  /// The rotation matrix: zero translation, m33 = 1.
  QyMatrix44 ToMatrix44() const;
};

inline constexpr QyQuaternion QyQuaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

static_assert(sizeof(QyQuaternion) == 16);
