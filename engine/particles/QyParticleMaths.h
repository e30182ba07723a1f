#pragma once
// Vector arithmetic for the per-particle paths (forces, collisions, shapes),
// written inline so that a pass over thousands of particles makes no call
// per operation. Each gives exactly what the QyVector3 operation of the same
// name gives: the same operations in the same order.

#include <cmath>

#include "engine/common/QyVector3.h"

/// a . b, as `QyVector3::Dot`.
inline float QyParticleDot(const QyVector3& a, const QyVector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// s x v, as `QyVector3::Scale`.
inline QyVector3 QyParticleScale(float s, const QyVector3& v) {
  return QyVector3(s * v.x, s * v.y, s * v.z);
}

/// a x b, as `QyVector3::Cross`.
inline QyVector3 QyParticleCross(const QyVector3& a, const QyVector3& b) {
  return QyVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

/// |v|, as `QyVector3::Length`.
inline float QyParticleLength(const QyVector3& v) {
  return std::sqrt(QyParticleDot(v, v));
}

/// `v` made unit length, as `QyVector3::Normalise` makes it (a vector of
/// length 1e-7 or less comes back unchanged).
inline QyVector3 QyParticleUnit(QyVector3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length > 1e-7f) {
    const float inverse = 1.0f / length;
    v.x *= inverse;
    v.y *= inverse;
    v.z *= inverse;
  }
  return v;
}
