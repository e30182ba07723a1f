#pragma once
// The engine's plane.

#include "engine/common/QyVector3.h"

/// Unit normal (x, y, z) and distance d: the plane of points p with n . p + d = 0.
struct QyPlane {
  float x = 1.0f;
  float y = 0.0f;
  float z = 0.0f;
  float d = 0.0f;

  constexpr QyPlane() = default;
  constexpr QyPlane(float nx, float ny, float nz, float distance) : x(nx), y(ny), z(nz), d(distance) {}

  /// The plane through three points: n = (p2 - p1) x (p3 - p2) divided by its
  /// length, d = -(n . p1). Points on one line (n of length 0) give (1, 0, 0)
  /// with d = 0.
  static QyPlane FromPoints(const QyVector3& p1, const QyVector3& p2, const QyVector3& p3);
};

static_assert(sizeof(QyPlane) == 16);
