/*
 * Tests the 4x4 and 3x3 matrix operations against hand-worked elements and against identities,
 * such as a matrix times its inverse giving the identity. Exact comparison suits small whole
 * numbers and untouched elements, while tolerances absorb the rounding of trigonometry and
 * division. UnevenMatrix gives each element a distinct value, so a swapped index or stray write
 * shows up, and Affine supplies a matrix whose 3x3 part is not a pure rotation.
 */
#include "engine/common/QyMatrix44.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/QyMathsTestHelpers.h"
#include "engine/common/QyQuaternion.h"

namespace {

// A rotation, a non-uniform scale with shear, and a translation.
QyMatrix44 Affine() {
  QyMatrix44 m;
  // (0.6, 0, 0.8) has length 1, as the axis-angle form requires. The edits that follow break
  // orthogonality, so a plain transpose could not pass for the inverse.
  m.SetRotationAxisAngle(QyVector3(0.6f, 0.0f, 0.8f), 0.7f);
  m.m[0][0] *= 2.0f;
  m.m[1][0] += 0.5f;
  m.m[2][2] *= 0.25f;
  m.m[3][0] = 10.0f;
  m.m[3][1] = -3.0f;
  m.m[3][2] = 7.5f;
  return m;
}

void ExpectMatrixNear(const QyMatrix44& a, const QyMatrix44& b, float tolerance) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "element " << r << c;
  }
}

void ExpectVectorNear(const QyVector3& v, const QyVector3& expected, float tolerance) {
  EXPECT_NEAR(v.x, expected.x, tolerance);
  EXPECT_NEAR(v.y, expected.y, tolerance);
  EXPECT_NEAR(v.z, expected.z, tolerance);
}

}  // namespace

TEST(QyMatrix44Test, DefaultIsIdentity) {
  const QyMatrix44 m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f);
  }
}

TEST(QyMatrix44Test, MultiplyIsRowTimesColumnInOrder) {
  const QyMatrix44 a = UnevenMatrix();
  QyMatrix44 b;
  b.m[3][0] = 5.0f;  // translation by (5, 0, 0)
  const QyMatrix44 ab = QyMatrix44::Multiply(a, b);
  // Each row of A times B: the translation is added in proportion to column 3.
  EXPECT_EQ(ab.m[0][0], 1.0f + 4.0f * 5.0f);
  // Row 3 of A is (13, 14, 15, 16), so the result is 13 + 16 * 5 = 93.
  EXPECT_EQ(ab.m[3][0], 13.0f + 16.0f * 5.0f);
  EXPECT_EQ(ab.m[2][3], 12.0f);
  const QyMatrix44 ba = QyMatrix44::Multiply(b, a);
  // With the translation on the left, row 0 of A is scaled by 5 and added to row 3: 5 * 1 + 13 =
  // 18, not 93, so the operand order matters.
  EXPECT_EQ(ba.m[3][0], 5.0f * 1.0f + 13.0f);
  EXPECT_EQ(ba.m[0][0], 1.0f);
}

TEST(QyMatrix44Test, MultiplyIntoMayWriteOverEitherOperand) {
  const QyMatrix44 a = UnevenMatrix();
  const QyMatrix44 b = Affine();
  QyMatrix44 separate;
  QyMatrix44::MultiplyInto(a, b, separate);

  // Writing elements straight into an operand would spoil later sums that still read it, so both
  // aliased results are held to exact equality with the separate one.
  QyMatrix44 intoA = a;
  QyMatrix44::MultiplyInto(intoA, b, intoA);
  QyMatrix44 intoB = b;
  QyMatrix44::MultiplyInto(a, intoB, intoB);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(intoA.m[r][c], separate.m[r][c]);
      EXPECT_EQ(intoB.m[r][c], separate.m[r][c]);
    }
  }
}

TEST(QyMatrix44Test, ThreeByThreeOperationsKeepRowThreeAndColumnThree) {
  const QyMatrix44 a = UnevenMatrix();
  const QyMatrix44 b = Affine();
  QyMatrix44 out;
  // These markers differ from the identity, so a write outside the 3x3 part would be noticed.
  out.m[3][0] = 7.0f;
  out.m[3][1] = 8.0f;
  out.m[3][2] = 9.0f;
  out.m[0][3] = 0.5f;
  out.Multiply3x3(a, b);
  EXPECT_EQ(out.m[3][0], 7.0f);
  EXPECT_EQ(out.m[3][1], 8.0f);
  EXPECT_EQ(out.m[3][2], 9.0f);
  EXPECT_EQ(out.m[3][3], 1.0f);
  EXPECT_EQ(out.m[0][3], 0.5f);
  // Row 1 of A is (5, 6, 7, 8); the 8 in column 3 must not enter the sum.
  EXPECT_EQ(out.m[1][2], 5.0f * b.m[0][2] + 6.0f * b.m[1][2] + 7.0f * b.m[2][2]);

  QyMatrix44 t = a;
  t.Transpose3x3();
  // Before the transpose, element (0, 1) is 2 and element (1, 0) is 5.
  EXPECT_EQ(t.m[0][1], 5.0f);
  EXPECT_EQ(t.m[1][0], 2.0f);
  EXPECT_EQ(t.m[2][1], 7.0f);
  EXPECT_EQ(t.m[0][3], 4.0f);
  EXPECT_EQ(t.m[3][0], 13.0f);

  QyMatrix44 s = a;
  s.Scale3x3(2.0f);
  EXPECT_EQ(s.m[2][2], 22.0f);
  EXPECT_EQ(s.m[2][3], 12.0f);
  EXPECT_EQ(s.m[3][2], 15.0f);

  QyMatrix44 copied = a;
  QyMatrix3Copy(b, copied);
  // Only the 3x3 part comes from b; the 8 and 14 checked next are the destination's own elements.
  EXPECT_EQ(copied.m[1][1], b.m[1][1]);
  EXPECT_EQ(copied.m[1][3], 8.0f);
  EXPECT_EQ(copied.m[3][1], 14.0f);
}

TEST(QyMatrix44Test, InverseAffineUndoesShearScaleAndTranslation) {
  const QyMatrix44 m = Affine();
  QyMatrix44 inverse = m;
  inverse.InverseAffine();
  ExpectMatrixNear(QyMatrix44::Multiply(m, inverse), QyMatrix44(), 1e-5f);
  ExpectMatrixNear(QyMatrix44::Multiply(inverse, m), QyMatrix44(), 1e-5f);
  EXPECT_EQ(inverse.m[0][3], 0.0f);
  EXPECT_EQ(inverse.m[3][3], 1.0f);

  const QyVector3 p(1.5f, -2.0f, 4.0f);
  // Going forward and back must return the starting point, which also exercises the inverted
  // translation.
  ExpectVectorNear(QyVector3::TransformPoint(QyVector3::TransformPoint(p, m), inverse), p, 1e-5f);
}

TEST(QyMatrix44Test, OrthonormaliseWorksColumnByColumn) {
  QyMatrix44 m;
  // Columns c0 = (2, 0, 0), c1 = (1, 3, 0), c2 = (1, 1, 5); row 3 is kept.
  m.m[0][0] = 2;
  m.m[0][1] = 1;
  m.m[0][2] = 1;
  m.m[1][0] = 0;
  m.m[1][1] = 3;
  m.m[1][2] = 1;
  m.m[2][0] = 0;
  m.m[2][1] = 0;
  m.m[2][2] = 5;
  m.m[3][0] = 4;
  // Column 1 loses its part along x, (1, 3, 0) - (1, 0, 0) = (0, 3, 0), and becomes (0, 1, 0).
  // Column 2 loses 1 along x and 1 along y, leaving (0, 0, 5), which becomes (0, 0, 1).
  m.Orthonormalise();
  EXPECT_FLOAT_EQ(m.m[0][0], 1);
  EXPECT_FLOAT_EQ(m.m[1][1], 1);
  EXPECT_FLOAT_EQ(m.m[2][2], 1);
  EXPECT_FLOAT_EQ(m.m[0][1], 0);
  EXPECT_FLOAT_EQ(m.m[0][2], 0);
  EXPECT_FLOAT_EQ(m.m[1][2], 0);
  EXPECT_EQ(m.m[3][0], 4);

  // A zero column stays zero; the others are still made unit and orthogonal.
  QyMatrix44 z;
  z.m[1][1] = 0;
  z.m[0][1] = 0;
  z.m[2][2] = 2;
  // Column 1 is zero and stays so, which means projecting onto it takes nothing away from column
  // 2.
  z.Orthonormalise();
  EXPECT_EQ(z.m[0][1], 0);
  EXPECT_EQ(z.m[1][1], 0);
  EXPECT_EQ(z.m[2][1], 0);
  EXPECT_FLOAT_EQ(z.m[2][2], 1);
}

TEST(QyMatrix44Test, AxisLengthsAreTheRowLengths) {
  QyMatrix44 m;
  m.m[0][0] = 3;
  m.m[0][1] = 4;
  m.m[1][1] = 2;
  m.m[2][0] = 2;
  m.m[2][1] = 3;
  m.m[2][2] = 6;
  m.m[3][0] = 100;
  // The rows are (3, 4, 0), (0, 2, 0) and (2, 3, 6); the last has length sqrt(4 + 9 + 36) = 7. The
  // translation of 100 must not count.
  const QyVector3 lengths = m.GetAxisLengths();
  EXPECT_FLOAT_EQ(lengths.x, 5);
  EXPECT_FLOAT_EQ(lengths.y, 2);
  EXPECT_FLOAT_EQ(lengths.z, 7);
}

TEST(QyMatrix44Test, AxisAngleAgreesWithTheTransposedQuaternionMatrix) {
  const QyVector3 axis = UnitVector(1, 2, -3);
  QyMatrix44 m;
  m.m[3][0] = 9;
  m.SetRotationAxisAngle(axis, 1.1f);
  // Two separate routes to one rotation; without the transpose in FromQuaternion the sine terms
  // would differ in sign.
  const QyMatrix44 expected = QyMatrix44::FromQuaternion(QyQuaternion::FromAxisAngle(axis, 1.1f));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], expected.m[r][c], 1e-6f);
  }
  EXPECT_EQ(m.m[3][0], 9);
  EXPECT_EQ(expected.m[3][0], 0);
  EXPECT_EQ(expected.m[3][3], 1);

  // A quarter turn about y carries the x axis to -z.
  QyMatrix44 quarter;
  // With cosine 0 and sine 1, element (0, 2) is -y * s = -1, and row 0 is where the x axis lands.
  quarter.SetRotationAxisAngle(QyVector3::UnitY, kTestPi / 2);
  ExpectVectorNear(QyVector3::TransformNormal(QyVector3::UnitX, quarter), QyVector3(0, 0, -1), 1e-6f);
}

TEST(QyMatrix44Test, GetRotationCases) {
  struct Case {
    const char* name;
    QyVector3 axis;
    float angle;
    QyVector3 expected;
  };
  const float r3 = 1.0f / std::sqrt(3.0f);
  const float r2 = 1.0f / std::sqrt(2.0f);
  const QyVector3 general = UnitVector(1, 2, 3);
  // Half turns about a coordinate axis, within a coordinate plane and about a space diagonal reach
  // the three groups of near-pi branches in GetRotation.
  const Case cases[] = {
      {"identity", QyVector3::UnitX, 0.0f, QyVector3::Zero},
      {"half turn about x", QyVector3::UnitX, kTestPi, {kTestPi, 0, 0}},
      {"half turn about y", QyVector3::UnitY, kTestPi, {0, kTestPi, 0}},
      {"half turn about z", QyVector3::UnitZ, kTestPi, {0, 0, kTestPi}},
      {"half turn about x+y (m22 = -1)", {r2, r2, 0}, kTestPi, {r2 * kTestPi, r2 * kTestPi, 0}},
      {"half turn about y-z (m00 = -1)", {0, r2, -r2}, kTestPi, {0, r2 * kTestPi, -r2 * kTestPi}},
      {"half turn about x+z (m11 = -1)", {r2, 0, r2}, kTestPi, {r2 * kTestPi, 0, r2 * kTestPi}},
      {"half turn about (1, 1, 1)", {r3, r3, r3}, kTestPi, {r3 * kTestPi, r3 * kTestPi, r3 * kTestPi}},
      {"half turn about (1, -1, 1)", {r3, -r3, r3}, kTestPi, {r3 * kTestPi, -r3 * kTestPi, r3 * kTestPi}},
      {"general", general, 1.0f, QyVector3::Scale(1.0f, general)},
      {"negative angle", general, -2.0f, QyVector3::Scale(-2.0f, general)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QyMatrix44 m;
    m.SetRotationAxisAngle(c.axis, c.angle);
    // The angle comes back between 0 and pi, so a turn of -2 returns as 2 about the opposite axis,
    // which is the same rotation vector.
    ExpectVectorNear(m.GetRotation(), c.expected, 2e-3f);
  }
}

TEST(QyMatrix44Test, GetRotationOfTinyAnglesStopsAtTheArcCosineClamp) {
  // Arc cosines are taken of values clamped to 0.99999, so a turn smaller than
  // acos(0.99999) reports that angle.
  QyMatrix44 m;
  m.SetRotationAxisAngle(QyVector3::UnitZ, 0.002f);
  // cos 0.002 is about 0.999998, above the clamp, so z is reported as about 0.00447 instead of
  // 0.002.
  const QyVector3 r = m.GetRotation();
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(r.y, 0.0f);
  EXPECT_NEAR(r.z, std::acos(0.99999f), 1e-4f);
}

TEST(QyMatrix44Test, LookAtBuildsRowsFromDirectionAndWorldUp) {
  QyMatrix44 m;
  m.m[0][3] = 3;  // overwritten: the matrix starts again from the identity
  // (0, 0, 2) x (0, 1, 0) = (-2, 0, 0), which is normalised and negated to give +x in row 0.
  m.LookAt(QyVector3(0, 0, 2), QyVector3(1, 2, 3));
  ExpectVectorNear(QyVector3(m.m[0][0], m.m[0][1], m.m[0][2]), QyVector3::UnitX, 0);
  ExpectVectorNear(QyVector3(m.m[1][0], m.m[1][1], m.m[1][2]), QyVector3::UnitY, 0);
  EXPECT_EQ(m.m[2][2], 2);  // the direction is not normalised
  EXPECT_EQ(m.m[0][3], 0);
  EXPECT_EQ(m.m[3][0], 1);
  EXPECT_EQ(m.m[3][2], 3);
  EXPECT_EQ(m.m[3][3], 1);

  QyMatrix44 side;
  // Here direction x up is (0, 0, 1), so row 0 is its negative.
  side.LookAt(QyVector3(1, 0, 0), QyVector3::Zero);
  ExpectVectorNear(QyVector3(side.m[0][0], side.m[0][1], side.m[0][2]), QyVector3(0, 0, -1), 1e-6f);
  ExpectVectorNear(QyVector3(side.m[1][0], side.m[1][1], side.m[1][2]), QyVector3::UnitY, 1e-6f);
}

TEST(QyMatrix44Test, LookAtAlongWorldUpLeavesZeroRows) {
  QyMatrix44 m;
  // The cross product of parallel vectors is zero and stays undivided; row 1 is built from that
  // zero vector and vanishes too.
  m.LookAt(QyVector3(0, 3, 0), QyVector3(1, 1, 1));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(m.m[0][c], 0.0f);
    EXPECT_EQ(m.m[1][c], 0.0f);
  }
  EXPECT_EQ(m.m[2][1], 3.0f);
}

TEST(QyMatrix44Test, LookAtWithUpKeepsTheGivenVectors) {
  QyMatrix44 m;
  // The cross product (-8, 0, 0) is normalised for row 0, while up keeps its length 2 and
  // direction its length 4.
  m.LookAt(QyVector3(0, 0, 4), QyVector3(0, 2, 0), QyVector3(5, 6, 7));
  ExpectVectorNear(QyVector3(m.m[0][0], m.m[0][1], m.m[0][2]), QyVector3::UnitX, 0);
  EXPECT_EQ(m.m[1][1], 2);
  EXPECT_EQ(m.m[2][2], 4);
  EXPECT_EQ(m.m[3][1], 6);
}

TEST(QyMatrix44Test, BuildNodeTransformTransposesTheStoredRows) {
  QyMatrix33 rows;
  float value = 1.0f;
  for (auto& row : rows.m) {
    for (float& element : row) element = value++;
  }
  // The stored rows are (1, 2, 3), (4, 5, 6) and (7, 8, 9), so element (0, 1) of the result is the
  // stored (1, 0), which is 4.
  const QyMatrix44 m = BuildNodeTransform(rows, QyVector3(7, 8, 9));
  EXPECT_EQ(m.m[0][1], 4);
  EXPECT_EQ(m.m[1][0], 2);
  EXPECT_EQ(m.m[2][0], 3);
  EXPECT_EQ(m.m[3][2], 9);
  EXPECT_EQ(m.m[0][3], 0);
  EXPECT_EQ(m.m[3][3], 1);
}

TEST(QyMatrix33Test, TransformMultipliesTheThreeByThreeParts) {
  QyMatrix33 a;
  float value = 1.0f;
  for (auto& row : a.m) {
    for (float& element : row) element = value++;
  }
  QyMatrix44 b;
  b.m[0][1] = 2;  // shear: x feeds y
  // The 3x3 product has no place for a translation, so this value must leave the results
  // unchanged.
  b.m[3][0] = 100;
  const QyMatrix33 product = QyMatrix33::Transform(a, b);
  EXPECT_EQ(product.m[0][0], 1);
  EXPECT_EQ(product.m[0][1], 2 + 2);
  // Row 2 of a is (7, 8, 9) and column 1 of b is (2, 1, 0), giving 14 + 8 = 22.
  EXPECT_EQ(product.m[2][1], 2 * 7 + 8);
}
