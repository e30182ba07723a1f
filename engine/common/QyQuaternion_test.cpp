/*
 * Checks the quaternion operations against hand-worked values and against the matrix code.
 * FromMatrix is driven through its four branches by diagonal matrices, then through round trips
 * with ToMatrix44. Multiply is compared with the 3x3 matrix product, so a sign or order change on
 * one side alone makes a test fail.
 */
#include "engine/common/QyQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/QyMathsTestHelpers.h"
#include "engine/common/QyMatrix44.h"

namespace {

// Compares signs too, so q and -q count as different here although they describe the same
// rotation.
void ExpectQuaternionNear(const QyQuaternion& q, const QyQuaternion& expected, float tolerance) {
  EXPECT_NEAR(q.x, expected.x, tolerance);
  EXPECT_NEAR(q.y, expected.y, tolerance);
  EXPECT_NEAR(q.z, expected.z, tolerance);
  EXPECT_NEAR(q.w, expected.w, tolerance);
}

// Sets only the diagonal and leaves the other elements at their defaults. The result need not be a
// rotation: Diagonal(-1, -1, -1) is a point reflection, used only to force a tie.
QyMatrix44 Diagonal(float a, float b, float c) {
  QyMatrix44 m;
  m.m[0][0] = a;
  m.m[1][1] = b;
  m.m[2][2] = c;
  return m;
}

}  // namespace

TEST(QyQuaternionTest, QuarterTurnAboutYGivesTheDefinedRows) {
  // The half angle gives y = w = sqrt(0.5), so m02 = 2yw = 1 and m20 = -1; the opposite rotation
  // sense would swap these signs.
  const QyMatrix44 m = QyQuaternion::FromAxisAngle(QyVector3::UnitY, kTestPi / 2).ToMatrix44();
  EXPECT_NEAR(m.m[0][0], 0, 1e-6f);
  EXPECT_NEAR(m.m[0][1], 0, 1e-6f);
  EXPECT_NEAR(m.m[0][2], 1, 1e-6f);
  EXPECT_NEAR(m.m[2][0], -1, 1e-6f);
  EXPECT_NEAR(m.m[2][2], 0, 1e-6f);
  EXPECT_EQ(m.m[3][0], 0);
  EXPECT_EQ(m.m[3][3], 1);
}

TEST(QyQuaternionTest, FromMatrixBranches) {
  struct Case {
    const char* name;
    QyMatrix44 m;
    QyQuaternion expected;
  };
  const Case cases[] = {
      {"identity (trace branch)", QyMatrix44(), {0, 0, 0, 1}},
      {"half turn about x (m00 branch)", Diagonal(1, -1, -1), {1, 0, 0, 0}},
      {"half turn about y (m11 branch)", Diagonal(-1, 1, -1), {0, 1, 0, 0}},
      {"half turn about z (m22 branch)", Diagonal(-1, -1, 1), {0, 0, 1, 0}},
      // All diagonal elements equal: the tie keeps m00, s = sqrt(-1 - (-2) + 1).
      {"tie keeps the first", Diagonal(-1, -1, -1), {std::sqrt(2.0f) / 2, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectQuaternionNear(QyQuaternion::FromMatrix(c.m), c.expected, 1e-7f);
  }
}

TEST(QyQuaternionTest, FromMatrixInvertsToMatrix) {
  const QyVector3 axes[] = {UnitVector(1, 2, 3), UnitVector(-1, 0.5f, 0), UnitVector(0, 0, 1)};
  const float angles[] = {0.3f, 2.0f, 3.0f, -2.9f};
  for (const QyVector3& axis : axes) {
    for (float angle : angles) {
      const QyQuaternion q = QyQuaternion::FromAxisAngle(axis, angle);
      QyQuaternion back = QyQuaternion::FromMatrix(q.ToMatrix44());
      // FromMatrix may return -q, so the sign is aligned first. For -2.9 about z, q has z = -0.99
      // and w = 0.12, while the largest-diagonal branch gives a positive z and a negative w; the
      // product w * w is then negative and back is flipped.
      if (back.w * q.w + back.x * q.x < 0) back = QyQuaternion(-back.x, -back.y, -back.z, -back.w);
      SCOPED_TRACE(angle);
      ExpectQuaternionNear(back, q, 1e-5f);
    }
  }
}

TEST(QyQuaternionTest, MultiplyComposesLikeTheMatrices) {
  // The unit products are exact in floats (i times j is k), hence the zero tolerance.
  QyQuaternion i(1, 0, 0, 0);
  i.Multiply(QyQuaternion(0, 1, 0, 0));
  ExpectQuaternionNear(i, QyQuaternion(0, 0, 1, 0), 0);

  const QyQuaternion p = QyQuaternion::FromAxisAngle(UnitVector(1, 1, 0), 0.8f);
  const QyQuaternion q = QyQuaternion::FromAxisAngle(UnitVector(0, -1, 2), 1.9f);
  QyQuaternion pq = p;
  pq.Multiply(q);
  QyMatrix44 product;
  product.Multiply3x3(p.ToMatrix44(), q.ToMatrix44());
  const QyMatrix44 direct = pq.ToMatrix44();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(direct.m[r][c], product.m[r][c], 1e-6f);
  }
}

TEST(QyQuaternionTest, NormaliseReportsZeroLength) {
  QyQuaternion zero(0, 0, 0, 0);
  EXPECT_EQ(zero.Normalise(), 0);
  EXPECT_EQ(zero.w, 0);
  // The length is sqrt(9 + 16) = 5, giving 0.6 and 0.8.
  QyQuaternion q(0, 3, 0, 4);
  EXPECT_EQ(q.Normalise(), 1);
  ExpectQuaternionNear(q, QyQuaternion(0, 0.6f, 0, 0.8f), 1e-7f);
}

TEST(QyQuaternionTest, SlerpCases) {
  const QyQuaternion a = QyQuaternion::FromAxisAngle(QyVector3::UnitZ, 0.2f);
  const QyQuaternion minusA(-a.x, -a.y, -a.z, -a.w);
  const QyQuaternion b = QyQuaternion::FromAxisAngle(QyVector3::UnitZ, 1.4f);
  const QyQuaternion minusB(-b.x, -b.y, -b.z, -b.w);
  struct Case {
    const char* name;
    QyQuaternion from;
    QyQuaternion to;
    float t;
    QyQuaternion expected;
  };
  // The angles 0.2 and 1.4 are 1.2 apart, so t = 0.25 lands on 0.2 + 0.3 = 0.5. With minusB the
  // dot product is negative, and Slerp must negate the target to reach the same result.
  const Case cases[] = {
      {"equal quaternions", a, a, 0.37f, a},
      {"q and -q at 0.3", a, minusA, 0.3f, a},
      {"q and -q at 1", a, minusA, 1.0f, a},
      {"start", a, b, 0.0f, a},
      {"end", a, b, 1.0f, b},
      {"midway", a, b, 0.5f, QyQuaternion::FromAxisAngle(QyVector3::UnitZ, 0.8f)},
      {"shorter arc through the negated target", a, minusB, 0.25f,
       QyQuaternion::FromAxisAngle(QyVector3::UnitZ, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QyQuaternion q = c.from;
    q.Slerp(c.to, c.t);
    ExpectQuaternionNear(q, c.expected, 2e-6f);
  }
}

TEST(QyQuaternionTest, IdentityConstant) {
  ExpectQuaternionNear(QyQuaternion::Identity, QyQuaternion(0, 0, 0, 1), 0);
}
