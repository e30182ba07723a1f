/*
 * Checks the matrix's memory layout, product order, rotations, inverse and point transforms, then
 * its saveable form. Expected values come from hand-worked directions, from sums written out in
 * the test, or from the same rotation built another way. Bit comparisons are used where two routes
 * must agree exactly, and tolerances where rounding may differ. Several tests start from a matrix
 * filled with distinct numbers, so an element that a setter leaves unwritten stands out.
 */
#include "xq/maths/XQMatrix4.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/common/QyQuaternion.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMathsTestHelpers.h"
#include "xq/maths/XQMatrix4s.h"

namespace {

// A matrix's sixteen floats as their bits: equal bits, not merely equal
// values (0 and -0, or two NaNs, tell apart).
template <class Matrix>
std::array<std::uint32_t, 16> Bits(const Matrix& m) {
  std::array<std::uint32_t, 16> bits{};
  // Stops a type of another size from being partly copied or read past its end.
  static_assert(sizeof bits == sizeof m);
  std::memcpy(bits.data(), &m, sizeof bits);
  return bits;
}

// Numbers the elements 1 to 16 in row order, so a swapped row or column shows up. The w column
// holds 4, 8, 12 and 16, which also makes the matrix non-affine.
XQMatrix4 Uneven() {
  XQMatrix4 m;
  m.SetFromEngine([] {
    QyMatrix44 q;
    float value = 1.0f;
    for (auto& row : q.m) {
      for (float& element : row) element = value++;
    }
    return q;
  }());
  return m;
}

// A tolerance of 0 turns these into exact comparisons.
void ExpectVectorNear(const XQVector3& v, float x, float y, float z, float tolerance = 1e-6f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// The engine form lets one double loop cover the w column along with the vectors.
void ExpectMatrixNear(const XQMatrix4& a, const XQMatrix4& b, float tolerance) {
  const QyMatrix44 x = a.ToEngine();
  const QyMatrix44 y = b.ToEngine();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(x.m[r][c], y.m[r][c], tolerance) << "element " << r << c;
  }
}

}  // namespace

TEST(XQMatrix4Test, LayoutIsSixteenFloatsInRowOrder) {
  // Checked at compile time. A row takes 16 bytes, three floats and then its w, so atw sits at 2 *
  // 16 + 12 = 44.
  static_assert(offsetof(XQMatrix4, right) == 0);
  static_assert(offsetof(XQMatrix4, rightw) == 12);
  static_assert(offsetof(XQMatrix4, up) == 16);
  static_assert(offsetof(XQMatrix4, atw) == 44);
  static_assert(offsetof(XQMatrix4, pos) == 48);
  static_assert(offsetof(XQMatrix4, posw) == 60);
  const XQMatrix4s saved;
  float floats[16];
  std::memcpy(floats, &saved, sizeof floats);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(floats[i], 0.0f) << i;
  EXPECT_EQ(floats[15], 1.0f);
  const XQMatrix4 plain;
  EXPECT_EQ(Bits(plain), Bits(saved));
}

TEST(XQMatrix4Test, IdentityAndRowGetters) {
  const XQMatrix4& identity = XQMatrix4::GetIdentity();
  ExpectVectorNear(identity.GetRight(), 1, 0, 0, 0);
  ExpectVectorNear(identity.GetUp(), 0, 1, 0, 0);
  ExpectVectorNear(identity.GetAt(), 0, 0, 1, 0);
  ExpectVectorNear(identity.GetPos(), 0, 0, 0, 0);
  EXPECT_EQ(identity.posw, 1);
  XQMatrix4 m = Uneven();
  m.SetIdentity();
  EXPECT_EQ(Bits(m), Bits(identity));
  m.GetPos().x = 5;  // the getters hand out the rows themselves
  EXPECT_EQ(m.pos.x, 5);
}

TEST(XQMatrix4Test, MultiplySumsInRowColumnOrderAndAllowsAliasing) {
  const XQMatrix4 a = Uneven();
  XQMatrix4 b;
  b.SetFromEngine([] {
    QyMatrix44 q;
    // The axis has unit length, since 0.2304 + 0.36 + 0.4096 = 1. The two elements set below bring
    // in products that a pure rotation would leave at zero.
    q.SetRotationAxisAngle(QyVector3(0.48f, 0.6f, 0.64f), 0.9f);
    q.m[3][0] = 0.3f;
    q.m[1][3] = 0.25f;
    return q;
  }());
  XQMatrix4 product;
  a.Multiply(b, product);
  const QyMatrix44 x = a.ToEngine();
  const QyMatrix44 y = b.ToEngine();
  const QyMatrix44 p = product.ToEngine();
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // Float addition is not associative, so the terms are added in the same order as in
      // Multiply; another order could change the last bit and fail the exact comparison.
      float sum = x.m[i][0] * y.m[0][j];
      sum += x.m[i][1] * y.m[1][j];
      sum += x.m[i][2] * y.m[2][j];
      sum += x.m[i][3] * y.m[3][j];
      EXPECT_EQ(p.m[i][j], sum) << i << j;
    }
  }
  XQMatrix4 intoA = a;
  a.Multiply(b, intoA);
  EXPECT_EQ(Bits(intoA), Bits(product));
  XQMatrix4 intoB = b;
  // intoB is both the right operand and the output, so a product written out before its inputs
  // were read would corrupt itself.
  a.Multiply(intoB, intoB);
  EXPECT_EQ(Bits(intoB), Bits(product));
  XQMatrix4 post = a;
  // PostMultiply passes its own object as the output, which covers aliasing with the left operand.
  post.PostMultiply(b);
  EXPECT_EQ(Bits(post), Bits(product));
}

TEST(XQMatrix4Test, TheLeftFactorIsAppliedFirst) {
  XQMatrix4 turn;
  turn.SetRotationY(kPi / 2);  // carries +x to -z
  XQMatrix4 move = XQMatrix4::GetIdentity();
  move.Translate(XQVector3(1, 0, 0));
  XQMatrix4 moveThenTurn;
  move.Multiply(turn, moveThenTurn);
  XQVector3 out;
  // The origin moves to (1, 0, 0) and is then turned to (0, 0, -1). In the other order it would
  // end at (1, 0, 0).
  ExpectVectorNear(XQVector3(0, 0, 0).Transform(moveThenTurn, out), 0, 0, -1);

  // PreTranslate puts the translation before the matrix.
  XQMatrix4 pre = turn;
  pre.PreTranslate(XQVector3(1, 0, 0));
  ExpectMatrixNear(pre, moveThenTurn, 0);
  XQMatrix4 translated = turn;
  translated.Translate(XQVector3(1, 0, 0));
  // Translate adds to pos directly, so the shift is not turned by the matrix.
  ExpectVectorNear(translated.pos, 1, 0, 0, 0);
}

TEST(XQMatrix4Test, RotationsAboutTheAxes) {
  struct Case {
    const char* name;
    // A member function pointer lets one loop run the three setters.
    void (XQMatrix4::*set)(float);
    XQVector3 from;
    XQVector3 to;
  };
  const Case cases[] = {
      {"x carries y to z", &XQMatrix4::SetRotationX, {0, 1, 0}, {0, 0, 1}},
      {"y carries z to x", &XQMatrix4::SetRotationY, {0, 0, 1}, {1, 0, 0}},
      {"z carries x to y", &XQMatrix4::SetRotationZ, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from 13, 14, 15 and 16 in the bottom row makes a missing reset visible in the pos
    // and posw checks.
    XQMatrix4 m = Uneven();
    (m.*c.set)(kPi / 2);
    XQVector3 out;
    c.from.Transform(m, out);
    ExpectVectorNear(out, c.to.x, c.to.y, c.to.z);
    ExpectVectorNear(m.pos, 0, 0, 0, 0);
    EXPECT_EQ(m.posw, 1);
  }
  XQMatrix4 degrees = XQMatrix4::GetIdentity();
  degrees.RotateAboutAxis(XQVector3::UnitZ, 90);
  XQVector3 out;
  ExpectVectorNear(XQVector3(1, 0, 0).Transform(degrees, out), 0, 1, 0);
}

TEST(XQMatrix4Test, SetFromEulerIsTiltThenPanThenRoll) {
  // The first three sets turn one angle at a time, so a sign error can be traced to its axis. The
  // last has a pan past a quarter turn, where the cosine is negative.
  const XQEuler angles[] = {
      {0.3f, 0, 0}, {0, -0.7f, 0}, {0, 0, 1.2f}, {0.4f, 0.5f, -0.6f}, {-2.5f, 1.0f, 3.0f}};
  for (const XQEuler& e : angles) {
    SCOPED_TRACE(testing::Message() << e.m_pan << ", " << e.m_tilt << ", " << e.m_roll);
    XQMatrix4 tilt, pan, roll, tiltPan, expected;
    tilt.SetRotationX(e.m_tilt);
    pan.SetRotationY(e.m_pan);
    roll.SetRotationZ(e.m_roll);
    // The left factor applies first, so multiplying in this order gives tilt, then pan, then roll.
    tilt.Multiply(pan, tiltPan);
    tiltPan.Multiply(roll, expected);
    XQMatrix4 m = Uneven();
    m.SetFromEuler(e);
    ExpectMatrixNear(m, expected, 2e-6f);
    // These elements held 4, 8 and 12 beforehand, so the zeros prove that SetFromEuler wrote them.
    EXPECT_EQ(m.rightw, 0);
    EXPECT_EQ(m.upw, 0);
    EXPECT_EQ(m.atw, 0);
  }
  XQMatrix4 placed;
  placed.SetFromEulerAndPosition(XQEuler(0.1f, 0.2f, 0.3f), XQVector3(4, 5, 6));
  ExpectVectorNear(placed.pos, 4, 5, 6, 0);
  EXPECT_EQ(placed.posw, 1);
}

TEST(XQMatrix4Test, SetLookAtFacesTheTarget) {
  XQMatrix4 m;
  // The target lies 7 units along +Z, so the matrix needs no turn and right stays on +X.
  m.SetLookAt(XQVector3(1, 2, 3), XQVector3(1, 2, 10));
  ExpectVectorNear(m.at, 0, 0, 1);
  ExpectVectorNear(m.right, 1, 0, 0);
  ExpectVectorNear(m.pos, 1, 2, 3, 0);
  m.SetLookAt(XQVector3(0, 0, 0), XQVector3(5, 0, 0));
  ExpectVectorNear(m.at, 1, 0, 0);
  // The direction (0, 5, 5) has length 5 times the root of 2, so both components become about
  // 0.7071. This case needs a tilt, unlike the two before it.
  m.SetLookAt(XQVector3(0, 0, 0), XQVector3(0, 5, 5));
  ExpectVectorNear(m.at, 0, 0.70710677f, 0.70710677f);
}

TEST(XQMatrix4Test, InvertAffineUndoesTheMatrix) {
  XQMatrix4 m;
  m.SetFromEulerAndPosition(XQEuler(0.4f, -0.3f, 1.1f), XQVector3(3, -4, 5));
  m.right *= 2.0f;  // a scale, so no orthogonality is assumed
  XQMatrix4 inverse = m;
  inverse.InvertAffine();
  XQMatrix4 product;
  // Inverting and multiplying both round, hence a wider tolerance than for a single rotation.
  m.Multiply(inverse, product);
  ExpectMatrixNear(product, XQMatrix4::GetIdentity(), 1e-5f);
}

TEST(XQMatrix4Test, TransformPointsMatchesSinglePointsAndWorksInPlace) {
  XQMatrix4 m;
  m.SetFromEulerAndPosition(XQEuler(1, 0.2f, 0), XQVector3(1, 1, 1));
  XQVector3 points[3] = {{1, 0, 0}, {0, 2, 0}, {-3, 4, 5}};
  XQVector3 single[3];
  // The single results must be taken first, because the in-place call overwrites the inputs.
  for (int i = 0; i < 3; ++i) points[i].Transform(m, single[i]);
  m.TransformPoints(points, points, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(points[i] == single[i]) << i;
  // A count of 0 must write nothing, so the first point keeps its earlier result.
  m.TransformPoints(points, points, 0);
  EXPECT_TRUE(points[0] == single[0]);
}

TEST(XQMatrix4Test, QuaternionConstructorTakesTheEngineRotation) {
  const QyQuaternion q = QyQuaternion::FromAxisAngle(QyVector3(0, 0.6f, 0.8f), 0.7f);
  const XQMatrix4 m(q);
  QyMatrix44 engine;
  engine.SetRotation(q);
  const QyMatrix44 copy = m.ToEngine();
  for (int r = 0; r < 3; ++r) {
    // Both sides come from SetRotation with the same quaternion, so the 3x3 parts must match
    // exactly.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(copy.m[r][c], engine.m[r][c]);
  }
  ExpectVectorNear(m.pos, 0, 0, 0, 0);
  EXPECT_EQ(m.posw, 1);
}

TEST(XQMatrix4sTest, ConvertsFromAndToThePlainMatrix) {
  const XQMatrix4 m = Uneven();
  // This form of initialisation needs the converting constructor to stay implicit, while the
  // assignment further down goes through operator=.
  XQMatrix4s saved = m;
  EXPECT_EQ(Bits(saved), Bits(m));
  saved = XQMatrix4::GetIdentity();
  EXPECT_EQ(saved.right.x, 1);
  // The saveable type derives from the plain matrix, so this binds to the same object without a
  // copy.
  const XQMatrix4& plain = saved;
  EXPECT_EQ(plain.up.y, 1);
}
