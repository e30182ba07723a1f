/*
 * Checks the vector's memory layout, constants, normalising, matrix transforms and component
 * arithmetic against values worked out by hand. Most checks go through `ExpectVector`, which
 * compares x, y and z but not the padding.
 */
#include "engine/common/QyVector3.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "engine/common/QyMathsTestHelpers.h"
#include "engine/common/QyMatrix44.h"

namespace {

// `EXPECT_FLOAT_EQ` accepts a difference of up to 4 units in the last place, so rounding in the
// code under test does not fail a case.
void ExpectVector(const QyVector3& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

TEST(QyVector3Test, OccupiesSixteenByteSlots) {
  QyVector3 array[3];
  EXPECT_EQ(sizeof(QyVector3), 16u);
  // The distance between two neighbours proves the array step itself, which code stepping by four
  // floats relies on.
  EXPECT_EQ(reinterpret_cast<std::byte*>(&array[1]) - reinterpret_cast<std::byte*>(&array[0]), 16);
  EXPECT_EQ(alignof(QyVector3), 16u);
}

TEST(QyVector3Test, ConstantsHoldTheirValues) {
  ExpectVector(QyVector3::Zero, 0, 0, 0);
  ExpectVector(QyVector3::One, 1, 1, 1);
  ExpectVector(QyVector3::UnitX, 1, 0, 0);
  ExpectVector(QyVector3::UnitY, 0, 1, 0);
  ExpectVector(QyVector3::UnitZ, 0, 0, 1);
}

TEST(QyVector3Test, NormaliseScalesOnlyAboveThreshold) {
  struct Case {
    QyVector3 in;
    QyVector3 expected;
  };
  // In the first case the length is 5, so each component is multiplied by 0.2: 3 becomes 0.6 and 4
  // becomes 0.8.
  const Case cases[] = {
      {{3, 0, 4}, {0.6f, 0, 0.8f}},   {{0.00000001f, 0, 0}, {0.00000001f, 0, 0}},  // far below: unchanged
      {{1e-7f, 0, 0}, {1e-7f, 0, 0}},  // at the threshold: unchanged
      {{2e-7f, 0, 0}, {1, 0, 0}},      // just above: normalised
      {{0, 0, 0}, {0, 0, 0}},         {{0, -5, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    QyVector3 v = c.in;
    v.Normalise();
    SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
    ExpectVector(v, c.expected.x, c.expected.y, c.expected.z);
  }
}

TEST(QyVector3Test, NormaliseMultipliesByTheFloatReciprocal) {
  // 41 times the float 1/41 is 0.99999994, where 41 / 41 would be 1.
  QyVector3 v(41, 0, 0);
  v.Normalise();
  // The comparison must be exact: `EXPECT_FLOAT_EQ` would also accept 1 here and could not tell
  // the reciprocal from a division.
  EXPECT_EQ(v.x, 0.99999994f);
}

TEST(QyVector3Test, TransformsUseRowsColumnsAndTranslationAsDefined) {
  // Every element differs, so mixing up rows and columns changes the sums: the point's x is 1*1 +
  // 2*5 + 3*9 + 13 = 51, while with the rows it is 1*1 + 2*2 + 3*3 + 13 = 27.
  const QyMatrix44 m = UnevenMatrix();  // rows (1 2 3 4) (5 6 7 8) (9 10 11 12) (13 14 15 16)
  const QyVector3 p(1, 2, 3);
  // p M: columns of the 3x3 part plus row 3.
  ExpectVector(QyVector3::TransformPoint(p, m), 1 + 10 + 27 + 13, 2 + 12 + 30 + 14, 3 + 14 + 33 + 15);
  ExpectVector(QyVector3::TransformNormal(p, m), 1 + 10 + 27, 2 + 12 + 30, 3 + 14 + 33);
  // Dot products with the rows.
  ExpectVector(QyVector3::InverseRotate(p, m), 1 + 4 + 9, 5 + 12 + 21, 9 + 20 + 33);
  QyVector3 q = p;
  q.TransformByTranspose(m);
  ExpectVector(q, 1 + 4 + 9 + 13, 5 + 12 + 21 + 14, 9 + 20 + 33 + 15);
}

TEST(QyVector3Test, ScalarAndComponentOperations) {
  const QyVector3 a(1, -2, 3);
  const QyVector3 b(-4, 5, 0.5f);
  ExpectVector(QyVector3::Scale(2, a), 2, -4, 6);
  EXPECT_FLOAT_EQ(QyVector3::Dot(a, b), -4 - 10 + 1.5f);
  EXPECT_FLOAT_EQ(QyVector3::Length(QyVector3(2, 3, 6)), 7);
  ExpectVector(QyVector3::Min(a, b), -4, -2, 0.5f);
  ExpectVector(QyVector3::Max(a, b), 1, 5, 3);
  // Swapping the operands must flip the sign, which pins down the order of the cross product.
  ExpectVector(QyVector3::Cross(QyVector3::UnitX, QyVector3::UnitY), 0, 0, 1);
  ExpectVector(QyVector3::Cross(QyVector3::UnitY, QyVector3::UnitX), 0, 0, -1);
}
