#pragma once
// The engine's four-component vector (row vector: v' = v M).

#include "engine/common/QyVector3.h"

struct QyMatrix44;

/// x, y, z, w as 32-bit floats.
struct QyVector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr QyVector4() = default;
  constexpr QyVector4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

  /// (p.x, p.y, p.z, 1).
  static QyVector4 FromPoint(const QyVector3& p) { return QyVector4(p.x, p.y, p.z, 1.0f); }
  /// The four-component row vector v M.
  static QyVector4 Transform(const QyVector4& v, const QyMatrix44& m);
  /// Copies the four floats of v.
  void Assign(const QyVector4& v) { *this = v; }
};

static_assert(sizeof(QyVector4) == 16);
