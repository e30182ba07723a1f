/*
 * Builds, combines and applies row-vector 4x4 matrices. The Euler setter fills the rows from a
 * closed formula, while products, inversion, point transforms and axis rotations go through
 * QyMatrix44. ToEngine and SetFromEngine carry the values across and must therefore agree on row
 * and column order. The calculations read from engine-form copies, so a result can be written back
 * over its own operand.
 */
#include "xq/maths/XQMatrix4.h"

#include <cmath>

#include "engine/common/QyQuaternion.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMaths.h"

namespace {

constexpr XQMatrix4 MakeIdentity() {
  XQMatrix4 m;
  m.right = XQVector3(1.0f, 0.0f, 0.0f);
  m.up = XQVector3(0.0f, 1.0f, 0.0f);
  m.at = XQVector3(0.0f, 0.0f, 1.0f);
  return m;
}

// constinit fixes the value at compile time, so static objects elsewhere can use the identity
// during their own start-up.
constinit const XQMatrix4 g_identity = MakeIdentity();

}  // namespace

XQMatrix4::XQMatrix4(const QyQuaternion& q) : XQMatrix4() {
  QyMatrix44 rotation;
  rotation.SetRotation(q);
  right = XQVector3(rotation.m[0][0], rotation.m[0][1], rotation.m[0][2]);
  up = XQVector3(rotation.m[1][0], rotation.m[1][1], rotation.m[1][2]);
  at = XQVector3(rotation.m[2][0], rotation.m[2][1], rotation.m[2][2]);
}

const XQMatrix4& XQMatrix4::GetIdentity() {
  return g_identity;
}

void XQMatrix4::SetIdentity() {
  *this = g_identity;
}

void XQMatrix4::SetFromEuler(const XQEuler& euler) {
  const float cp = std::cos(euler.m_pan);
  const float sp = std::sin(euler.m_pan);
  const float ct = std::cos(euler.m_tilt);
  const float st = std::sin(euler.m_tilt);
  const float cr = std::cos(euler.m_roll);
  const float sr = std::sin(euler.m_roll);

  // The product tilt x pan x roll written out. With a pan of 90 degrees and no tilt or roll, cp is
  // 0 and sp is 1, giving right = (0, 0, -1) and at = (1, 0, 0).
  right = XQVector3(cp * cr, cp * sr, -sp);
  rightw = 0.0f;
  up = XQVector3(st * sp * cr - ct * sr, st * sp * sr + ct * cr, cp * st);
  upw = 0.0f;
  at = XQVector3(st * sr + ct * sp * cr, ct * sp * sr - cr * st, cp * ct);
  atw = 0.0f;
  pos = XQVector3(0.0f, 0.0f, 0.0f);
  posw = 1.0f;
}

void XQMatrix4::SetFromEulerAndPosition(const XQEuler& euler, const XQVector3& position) {
  // This clears pos, so the position has to be stored afterwards.
  SetFromEuler(euler);
  pos = position;
}

void XQMatrix4::SetLookAt(const XQVector3& position, const XQVector3& target) {
  XQEuler euler;
  euler.SetFromDirection(position, target);
  SetFromEulerAndPosition(euler, position);
}

XQMatrix4& XQMatrix4::Multiply(const XQMatrix4& other, XQMatrix4& out) const {
  // The standard 4x4 product in the row-vector convention, computed through a
  // temporary so that out may alias either operand.
  const QyMatrix44 a = ToEngine();
  const QyMatrix44 b = other.ToEngine();
  QyMatrix44 product;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      product.m[i][j] =
          a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
  }
  out.SetFromEngine(product);
  return out;
}

void XQMatrix4::PostMultiply(const XQMatrix4& other) {
  Multiply(other, *this);
}

void XQMatrix4::PreTranslate(const XQVector3& v) {
  XQMatrix4 translation = g_identity;
  translation.pos = v;
  // With the translation on the left, the new pos is v.x right + v.y up + v.z at + pos, so v is
  // measured along this matrix's own rows.
  translation.Multiply(*this, *this);
}

void XQMatrix4::Translate(const XQVector3& v) {
  pos += v;
}

void XQMatrix4::RotateAboutAxis(const XQVector3& axis, float degrees) {
  const float radians = degrees * XQMathsDetail::kTwoPi / 360.0f;
  QyMatrix44 rotation;
  rotation.SetRotationAxisAngle(QyVector3(axis.x, axis.y, axis.z), radians);
  XQMatrix4 turn;
  turn.SetFromEngine(rotation);
  // The turn also moves the translation: a pos of (1, 0, 0) turned 90 degrees about Z ends at (0,
  // 1, 0).
  PostMultiply(turn);
}

void XQMatrix4::SetRotationX(float radians) {
  // RotateAboutAxis multiplies onto the current contents, so without this reset the old matrix
  // would remain in the result.
  SetIdentity();
  RotateAboutAxis(XQVector3::UnitX, radians * 360.0f / XQMathsDetail::kTwoPi);
}

void XQMatrix4::SetRotationY(float radians) {
  SetIdentity();
  RotateAboutAxis(XQVector3::UnitY, radians * 360.0f / XQMathsDetail::kTwoPi);
}

void XQMatrix4::SetRotationZ(float radians) {
  SetIdentity();
  RotateAboutAxis(XQVector3::UnitZ, radians * 360.0f / XQMathsDetail::kTwoPi);
}

void XQMatrix4::InvertAffine() {
  QyMatrix44 m = ToEngine();
  m.InverseAffine();
  SetFromEngine(m);
}

void XQMatrix4::TransformPoints(XQVector3* out, const XQVector3* in, int count) const {
  const QyMatrix44 m = ToEngine();
  // Each point is read in full before its slot is written, which lets out equal in. A count of
  // zero or less writes nothing.
  for (int i = 0; i < count; ++i) {
    const QyVector3 p = QyVector3::TransformPoint(QyVector3(in[i].x, in[i].y, in[i].z), m);
    out[i] = XQVector3(p.x, p.y, p.z);
  }
}

QyMatrix44 XQMatrix4::ToEngine() const {
  QyMatrix44 m;
  const XQVector3* rows[4] = {&right, &up, &at, &pos};
  const float ws[4] = {rightw, upw, atw, posw};
  for (int r = 0; r < 4; ++r) {
    m.m[r][0] = rows[r]->x;
    m.m[r][1] = rows[r]->y;
    m.m[r][2] = rows[r]->z;
    m.m[r][3] = ws[r];
  }
  return m;
}

void XQMatrix4::SetFromEngine(const QyMatrix44& m) {
  right = XQVector3(m.m[0][0], m.m[0][1], m.m[0][2]);
  rightw = m.m[0][3];
  up = XQVector3(m.m[1][0], m.m[1][1], m.m[1][2]);
  upw = m.m[1][3];
  at = XQVector3(m.m[2][0], m.m[2][1], m.m[2][2]);
  atw = m.m[2][3];
  pos = XQVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
  posw = m.m[3][3];
}
