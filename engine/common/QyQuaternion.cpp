/*
 * Converts rotations between axis-angle, quaternion and matrix form, and composes and interpolates
 * them. ToMatrix44 relies on QyMatrix44::SetRotation, whose sign convention FromMatrix has to
 * match for a round trip. Multiply and Slerp work in place and do not renormalise; Normalise is a
 * separate step for the caller.
 */
#include "engine/common/QyQuaternion.h"

#include <cmath>

#include "engine/common/QyMaths.h"
#include "engine/common/QyMatrix44.h"

QyQuaternion QyQuaternion::FromAxisAngle(const QyVector3& axis, float angle) {
  const float s = std::sin(angle / 2.0f);
  return QyQuaternion(s * axis.x, s * axis.y, s * axis.z, std::cos(angle / 2.0f));
}

QyQuaternion QyQuaternion::FromMatrix(const QyMatrix44& matrix) {
  const auto& m = matrix.m;
  QyQuaternion q;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  // Here s is at least 1, so the division stays far from zero. The identity has trace 3: s = 2, w
  // = 1 and the vector part is 0.
  if (trace >= 0.0f) {
    const float s = QySqrtOrZero(trace + 1.0f);
    const float f = 0.5f / s;
    q.w = s / 2.0f;
    q.x = (m[2][1] - m[1][2]) * f;
    q.y = (m[0][2] - m[2][0]) * f;
    q.z = (m[1][0] - m[0][1]) * f;
    return q;
  }

  // The largest diagonal element; ties keep the earlier one.
  int largest = 0;
  if (m[0][0] < m[1][1]) largest = 1;
  if (m[2][2] > m[largest][largest]) largest = 2;

  if (largest == 0) {
    // s is twice the component being solved. A half turn about x has diagonal (1, -1, -1), so s =
    // sqrt(1 + 2 + 1) = 2 and x = 1.
    const float s = QySqrtOrZero(m[0][0] - (m[2][2] + m[1][1]) + 1.0f);
    const float f = 0.5f / s;
    q.x = s / 2.0f;
    q.y = (m[1][0] + m[0][1]) * f;
    q.z = (m[2][0] + m[0][2]) * f;
    q.w = (m[2][1] - m[1][2]) * f;
  } else if (largest == 1) {
    const float s = QySqrtOrZero(m[1][1] - (m[0][0] + m[2][2]) + 1.0f);
    const float f = 0.5f / s;
    q.y = s / 2.0f;
    q.z = (m[2][1] + m[1][2]) * f;
    q.x = (m[1][0] + m[0][1]) * f;
    q.w = (m[0][2] - m[2][0]) * f;
  } else {
    const float s = QySqrtOrZero(m[2][2] - (m[0][0] + m[1][1]) + 1.0f);
    const float f = 0.5f / s;
    q.z = s / 2.0f;
    q.x = (m[2][0] + m[0][2]) * f;
    q.y = (m[2][1] + m[1][2]) * f;
    q.w = (m[1][0] - m[0][1]) * f;
  }
  return q;
}

void QyQuaternion::Multiply(const QyQuaternion& q) {
  // The copy holds the old components, which later lines still need after x, y and z are
  // overwritten.
  const QyQuaternion p = *this;
  x = p.w * q.x + q.w * p.x + (p.y * q.z - p.z * q.y);
  y = p.w * q.y + q.w * p.y + (p.z * q.x - p.x * q.z);
  z = p.w * q.z + q.w * p.z + (p.x * q.y - p.y * q.x);
  w = p.w * q.w - (p.x * q.x + p.y * q.y + p.z * q.z);
}

int QyQuaternion::Normalise() {
  const float length = std::sqrt(x * x + y * y + z * z + w * w);
  if (length == 0.0f) return 0;
  x /= length;
  y /= length;
  z /= length;
  w /= length;
  return 1;
}

void QyQuaternion::Slerp(const QyQuaternion& target, float t) {
  QyQuaternion q = target;
  float d = x * q.x + y * q.y + z * q.z + w * q.w;
  if (d < 0.0f) {
    // Take the shorter arc.
    d = -d;
    q = QyQuaternion(-q.x, -q.y, -q.z, -q.w);
  }
  float weightThis;
  float weightQ;
  // sin(a) goes to 0 as d nears 1, so close inputs take linear weights. This also keeps a d
  // rounded slightly above 1 away from acos.
  if (1.0f - d > 0.000001f) {
    const float a = std::acos(d);
    const float s = std::sin(a);
    weightQ = std::sin(t * a) / s;
    weightThis = std::sin((1.0f - t) * a) / s;
  } else {
    weightQ = t;
    weightThis = 1.0f - t;
  }
  x = weightThis * x + weightQ * q.x;
  y = weightThis * y + weightQ * q.y;
  z = weightThis * z + weightQ * q.z;
  w = weightThis * w + weightQ * q.w;
}

QyMatrix44 QyQuaternion::ToMatrix44() const {
  QyMatrix44 out;
  out.SetRotation(*this);
  return out;
}
