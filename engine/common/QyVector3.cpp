/*
 * Computes products, extremes and matrix transforms of three-float vectors. The static functions
 * return new values, while `TransformByTranspose` and `Normalise` overwrite the vector they are
 * called on. `TransformPoint` and `TransformNormal` combine the components with the columns of the
 * matrix, `InverseRotate` and `TransformByTranspose` with its rows.
 */
#include "engine/common/QyVector3.h"

#include <cmath>

#include "engine/common/QyMatrix44.h"

QyVector3 QyVector3::Scale(float s, const QyVector3& v) {
  return QyVector3(s * v.x, s * v.y, s * v.z);
}

float QyVector3::Dot(const QyVector3& a, const QyVector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

QyVector3 QyVector3::Cross(const QyVector3& a, const QyVector3& b) {
  return QyVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float QyVector3::Length(const QyVector3& v) {
  return std::sqrt(Dot(v, v));
}

// A comparison that is false picks b, so a NaN in either operand yields b's component.
QyVector3 QyVector3::Min(const QyVector3& a, const QyVector3& b) {
  return QyVector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}

QyVector3 QyVector3::Max(const QyVector3& a, const QyVector3& b) {
  return QyVector3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

// The fourth matrix column is not read and nothing is divided by w, so a projection needs
// `QyVector4::Transform`.
QyVector3 QyVector3::TransformPoint(const QyVector3& p, const QyMatrix44& m) {
  return QyVector3(p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                   p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                   p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]);
}

QyVector3 QyVector3::TransformNormal(const QyVector3& v, const QyMatrix44& m) {
  return QyVector3(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                   v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                   v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

// Undoes `TransformNormal` only for a pure rotation; with a uniform scale of 2 the round trip
// returns 4 v.
QyVector3 QyVector3::InverseRotate(const QyVector3& v, const QyMatrix44& m) {
  return QyVector3(v.x * m.m[0][0] + v.y * m.m[0][1] + v.z * m.m[0][2],
                   v.x * m.m[1][0] + v.y * m.m[1][1] + v.z * m.m[1][2],
                   v.x * m.m[2][0] + v.y * m.m[2][1] + v.z * m.m[2][2]);
}

void QyVector3::TransformByTranspose(const QyMatrix44& m) {
  // The copy keeps the old components, since the later rows still need x and y after they are
  // overwritten.
  const QyVector3 p = *this;
  x = p.x * m.m[0][0] + p.y * m.m[0][1] + p.z * m.m[0][2] + m.m[3][0];
  y = p.x * m.m[1][0] + p.y * m.m[1][1] + p.z * m.m[1][2] + m.m[3][1];
  z = p.x * m.m[2][0] + p.y * m.m[2][1] + p.z * m.m[2][2] + m.m[3][2];
}

void QyVector3::Normalise() {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length > 1e-7f) {
    const float inverse = 1.0f / length;
    x *= inverse;
    y *= inverse;
    z *= inverse;
  }
}
