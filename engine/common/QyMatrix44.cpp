/*
 * Implements the 4x4 matrix for row vectors: products, in-place edits of the 3x3 part, the affine
 * inverse, and conversions to and from rotations and look-at frames. Several operations write only
 * the 3x3 part, so row 3 and column 3 keep what the caller put there, while the look-at forms
 * start again from the identity. SetRotation and SetRotationAxisAngle write transposed forms of
 * the same turn, and FromQuaternion bridges them with a transpose.
 */
#include "engine/common/QyMatrix44.h"

#include <cmath>

#include "engine/common/QyMaths.h"
#include "engine/common/QyMatrixParts.h"
#include "engine/common/QyQuaternion.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// At or below this length a vector is left undivided, so the near-zero cross product of parallel
// vectors does not turn into infinities or NaNs.
constexpr float kNormaliseThreshold = 1e-7f;
// GetRotation takes arc cosines of values clamped to this magnitude.
constexpr float kAcosLimit = 0.99999f;

void SetRow(QyMatrix44& m, int r, const QyVector3& v) {
  m.m[r][0] = v.x;
  m.m[r][1] = v.y;
  m.m[r][2] = v.z;
}

QyVector3 Column(const QyMatrix44& m, int c) {
  return QyVector3(m.m[0][c], m.m[1][c], m.m[2][c]);
}

void SetColumn(QyMatrix44& m, int c, const QyVector3& v) {
  m.m[0][c] = v.x;
  m.m[1][c] = v.y;
  m.m[2][c] = v.z;
}

// Rounding can push a cosine just past 1, where acos gives NaN. The clamp prevents that, at the
// price that results stay between about 0.00447 and pi - 0.00447.
float ClampedAcos(float value) {
  if (value < -kAcosLimit) value = -kAcosLimit;
  if (value > kAcosLimit) value = kAcosLimit;
  return std::acos(value);
}

// Divides v by its length when that exceeds the threshold; leaves it otherwise.
QyVector3 DivideByLength(const QyVector3& v) {
  const float length = QyVector3::Length(v);
  if (length > kNormaliseThreshold) return QyVector3(v.x / length, v.y / length, v.z / length);
  return v;
}

}  // namespace

QyMatrix44 QyMatrix44::Multiply(const QyMatrix44& a, const QyMatrix44& b) {
  QyMatrix44 out;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      out.m[r][c] =
          a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    }
  }
  return out;
}

void QyMatrix44::MultiplyInto(const QyMatrix44& a, const QyMatrix44& b, QyMatrix44& out) {
  const QyMatrix44 product = Multiply(a, b);
  out = product;
}

void QyMatrix44::Multiply3x3(const QyMatrix44& a, const QyMatrix44& b) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    }
  }
}

void QyMatrix44::Transpose3x3() {
  for (int r = 0; r < 3; ++r) {
    // Starting past the diagonal swaps each pair once; a sweep over all nine elements would swap
    // them back.
    for (int c = r + 1; c < 3; ++c) {
      const float t = m[r][c];
      m[r][c] = m[c][r];
      m[c][r] = t;
    }
  }
}

void QyMatrix44::Scale3x3(float s) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[r][c] *= s;
  }
}

void QyMatrix44::InverseAffine() {
  const float a00 = m[0][0], a01 = m[0][1], a02 = m[0][2];
  const float a10 = m[1][0], a11 = m[1][1], a12 = m[1][2];
  const float a20 = m[2][0], a21 = m[2][1], a22 = m[2][2];
  const float tx = m[3][0], ty = m[3][1], tz = m[3][2];

  // Cofactors of the first column give the determinant.
  const float c00 = a11 * a22 - a12 * a21;
  const float c10 = a12 * a20 - a10 * a22;
  const float c20 = a10 * a21 - a11 * a20;
  // Expansion along row 0. The same three cofactors, divided by the determinant, form column 0 of
  // the inverse: for a diagonal of 2, 4, 5 the determinant is 40 and r[0][0] = 20 / 40 = 0.5.
  const float determinant = a00 * c00 + a01 * c10 + a02 * c20;
  const float inverse = 1.0f / determinant;

  float r[3][3];
  r[0][0] = c00 * inverse;
  r[0][1] = (a02 * a21 - a01 * a22) * inverse;
  r[0][2] = (a01 * a12 - a02 * a11) * inverse;
  r[1][0] = c10 * inverse;
  r[1][1] = (a00 * a22 - a02 * a20) * inverse;
  r[1][2] = (a02 * a10 - a00 * a12) * inverse;
  r[2][0] = c20 * inverse;
  r[2][1] = (a01 * a20 - a00 * a21) * inverse;
  r[2][2] = (a00 * a11 - a01 * a10) * inverse;

  for (int row = 0; row < 3; ++row) {
    for (int c = 0; c < 3; ++c) m[row][c] = r[row][c];
    m[row][3] = 0.0f;
  }
  // From p' = p R + t follows p = p' R^-1 - t R^-1, so the old translation passes through the new
  // 3x3 part. With a uniform scale of 2 and tx = 10, the new x translation is -5.
  for (int c = 0; c < 3; ++c) m[3][c] = -(tx * r[0][c] + ty * r[1][c] + tz * r[2][c]);
  m[3][3] = 1.0f;
}

void QyMatrix44::Orthonormalise() {
  QyVector3 c0 = Column(*this, 0);
  QyVector3 c1 = Column(*this, 1);
  const QyVector3 c2Start = Column(*this, 2);

  c0.Normalise();
  // The projection does not divide by the squared length of c0, so c0 has to be normalised first,
  // and c1 likewise before column 2 uses it.
  c1 = c1 - QyVector3::Scale(QyVector3::Dot(c1, c0), c0);
  c1.Normalise();
  QyVector3 c2 = c2Start - QyVector3::Scale(QyVector3::Dot(c2Start, c0), c0) -
                 QyVector3::Scale(QyVector3::Dot(c2Start, c1), c1);
  c2.Normalise();

  SetColumn(*this, 0, c0);
  SetColumn(*this, 1, c1);
  SetColumn(*this, 2, c2);
}

QyVector3 QyMatrix44::GetAxisLengths() const {
  return QyVector3(QyVector3::Length(QyMatrixRow(*this, 0)), QyVector3::Length(QyMatrixRow(*this, 1)),
                   QyVector3::Length(QyMatrixRow(*this, 2)));
}

void QyMatrix44::SetRotationAxisAngle(const QyVector3& axis, float angle) {
  const float x = axis.x, y = axis.y, z = axis.z;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float k = 1.0f - c;

  // The same as x * x * k + c with the terms regrouped; it holds for a rotation only while the
  // axis has unit length.
  m[0][0] = x * x + c * (1.0f - x * x);
  m[0][1] = x * y * k + z * s;
  m[0][2] = x * z * k - y * s;

  m[1][0] = x * y * k - z * s;
  m[1][1] = y * y + c * (1.0f - y * y);
  m[1][2] = y * z * k + x * s;

  m[2][0] = x * z * k + y * s;
  m[2][1] = y * z * k - x * s;
  m[2][2] = z * z + c * (1.0f - z * z);
}

void QyMatrix44::SetRotation(const QyQuaternion& q) {
  // q is used as given, without normalising, so only a unit quaternion yields a pure rotation.
  const float x = q.x, y = q.y, z = q.z, w = q.w;

  m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
  m[0][1] = 2.0f * x * y - 2.0f * w * z;
  m[0][2] = 2.0f * x * z + 2.0f * w * y;

  m[1][0] = 2.0f * x * y + 2.0f * w * z;
  m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
  m[1][2] = 2.0f * y * z - 2.0f * w * x;

  m[2][0] = 2.0f * x * z - 2.0f * w * y;
  m[2][1] = 2.0f * y * z + 2.0f * w * x;
  m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
}

QyMatrix44 QyMatrix44::FromQuaternion(const QyQuaternion& q) {
  QyMatrix44 out;
  out.SetRotation(q);
  // The sine terms of SetRotation have the opposite sign to those of SetRotationAxisAngle; the
  // transpose makes the two agree.
  out.Transpose3x3();
  return out;
}

void QyMatrix44::LookAt(const QyVector3& direction, const QyVector3& position) {
  SetIdentity();
  // For direction (0, 0, 1) this gives s = (-1, 0, 0), so row 0 becomes +x and s x direction gives
  // +y.
  const QyVector3 s = DivideByLength(QyVector3::Cross(direction, QyVector3::UnitY));
  SetRow(*this, 0, -s);
  SetRow(*this, 1, DivideByLength(QyVector3::Cross(s, direction)));
  SetRow(*this, 2, direction);
  SetRow(*this, 3, position);
}

void QyMatrix44::LookAt(const QyVector3& direction, const QyVector3& up, const QyVector3& position) {
  SetIdentity();
  const QyVector3 s = DivideByLength(QyVector3::Cross(direction, up));
  SetRow(*this, 0, -s);
  // The given up is not made perpendicular to direction, so the frame is orthogonal only if the
  // caller's two vectors are.
  SetRow(*this, 1, up);
  SetRow(*this, 2, direction);
  SetRow(*this, 3, position);
}

// The trace of a turn by angle a is 1 + 2 cos a, so c is cos a. The axis normally comes from
// off-diagonal differences, but these vanish towards a half turn, which is why that range has its
// own branch. The 3x3 part must be a pure rotation, since scale would distort the trace.
QyVector3 QyMatrix44::GetRotation() const {
  const float c = (m[0][0] + m[1][1] + m[2][2] - 1.0f) / 2.0f;
  if (c >= 1.0f) return QyVector3::Zero;

  if (c < -0.9999f) {
    // Close to a half turn: the axis comes from the diagonal.
    if (m[0][0] > 0.9999f) return QyVector3(kPi, 0.0f, 0.0f);
    if (m[1][1] > 0.9999f) return QyVector3(0.0f, kPi, 0.0f);
    if (m[2][2] > 0.9999f) return QyVector3(0.0f, 0.0f, kPi);
    // A half turn has no x in its axis here, leaving (0, cos h, sin h) with m11 = cos 2h and m12 =
    // sin 2h. For the axis (0, 0.707, -0.707), m11 = 0 gives h = pi / 4 and the negative m12 makes
    // z negative. The next two cases do the same with the axes rotated.
    if (m[0][0] < -0.9999f) {
      const float h = ClampedAcos(m[1][1]) / 2.0f;
      const float sign = m[1][2] < 0.0f ? -1.0f : 1.0f;
      return QyVector3(0.0f, std::cos(h) * kPi, sign * std::sin(h) * kPi);
    }
    if (m[1][1] < -0.9999f) {
      const float h = ClampedAcos(m[2][2]) / 2.0f;
      const float sign = m[2][0] < 0.0f ? -1.0f : 1.0f;
      return QyVector3(sign * std::sin(h) * kPi, 0.0f, std::cos(h) * kPi);
    }
    if (m[2][2] < -0.9999f) {
      const float h = ClampedAcos(m[0][0]) / 2.0f;
      const float sign = m[0][1] < 0.0f ? -1.0f : 1.0f;
      return QyVector3(std::cos(h) * kPi, sign * std::sin(h) * kPi, 0.0f);
    }
    // Diagonal elements of a half turn are 2 u^2 - 1 for axis component u, so the roots give
    // magnitudes only.
    const float a = QySqrtOrZero((1.0f + m[0][0]) / 2.0f);
    float b = QySqrtOrZero((1.0f + m[1][1]) / 2.0f);
    float e = QySqrtOrZero((1.0f + m[2][2]) / 2.0f);
    // An axis and its negative describe the same half turn, so x is taken as positive and the
    // symmetric sums, 4xy and 4xz, give the signs of y and z.
    if (m[1][0] + m[0][1] <= 0.0f) b = -b;
    if (m[2][0] + m[0][2] <= 0.0f) e = -e;
    return QyVector3(a * kPi, b * kPi, e * kPi);
  }

  // t is sin a, and each difference below is 2 sin a times an axis component, so f turns it into
  // that component times the angle.
  const float t = QySqrtOrZero(1.0f - c * c);
  const float f = ClampedAcos(c) / (2.0f * t);
  return QyVector3((m[1][2] - m[2][1]) * f, (m[2][0] - m[0][2]) * f, (m[0][1] - m[1][0]) * f);
}

void QyMatrix3Copy(const QyMatrix44& source, QyMatrix44& out) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out.m[r][c] = source.m[r][c];
  }
}

QyMatrix44 BuildNodeTransform(const QyMatrix33& rotationRows, const QyVector3& position) {
  QyMatrix44 out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out.m[r][c] = rotationRows.m[c][r];
  }
  SetRow(out, 3, position);
  return out;
}
