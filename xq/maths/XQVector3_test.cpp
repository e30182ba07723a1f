/*
 * Checks the vector's arithmetic, comparison, angle and transform on small values worked out by
 * hand. Several cases write a result into one of its own operands, since callers may do that.
 * Exact comparison is used where the last bit or the sign of zero matters, and a tolerant one
 * elsewhere.
 */
#include "xq/maths/XQVector3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "xq/maths/XQMatrix4.h"

namespace {

// EXPECT_FLOAT_EQ accepts a difference of up to 4 units in the last place.
void ExpectVector(const XQVector3& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

}  // namespace

TEST(XQVector3Test, ArithmeticWritesOutEvenWhenItIsAnOperand) {
  XQVector3 a(1, 2, 3);
  const XQVector3 b(4, -5, 6);
  ExpectVector(a.Add(b, a), 5, -3, 9);
  // The previous call overwrote a, so it is set again before each operation.
  a = XQVector3(1, 2, 3);
  ExpectVector(a.Subtract(b, a), -3, 7, -3);
  a = XQVector3(1, 2, 3);
  // Cross into one of its own operands: every component uses the old values.
  ExpectVector(a.Cross(b, a), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4);
  XQVector3 c(1, 0, 0);
  ExpectVector(c.Cross(XQVector3(0, 1, 0), c), 0, 0, 1);

  XQVector3 out;
  ExpectVector(b.Scale(out, 2), 8, -10, 12);
  ExpectVector(b.Divide(out, 2), 2, -2.5f, 3);
  XQVector3 d = b;
  d += XQVector3(1, 1, 1);
  d -= XQVector3(2, 2, 2);
  d *= 3;
  // From (4, -5, 6): adding 1 gives (5, -4, 7), subtracting 2 gives (3, -6, 5), and times 3 gives
  // (9, -18, 15).
  ExpectVector(d, 9, -18, 15);
  d.Negate();
  ExpectVector(d, -9, 18, -15);
  EXPECT_FLOAT_EQ(b.Dot(XQVector3(1, 2, 3)), 4 - 10 + 18);
  EXPECT_FLOAT_EQ(XQVector3(2, 3, 6).LengthSquared(), 49);
  EXPECT_FLOAT_EQ(XQVector3(2, 3, 6).Length(), 7);
}

TEST(XQVector3Test, DivisionMultipliesByTheFloatReciprocal) {
  // 41 times the float 1/41 is 0.99999994, where 41 / 41 would be 1.
  XQVector3 v(41, 41, 41);
  v /= 41;
  // EXPECT_EQ is needed here: EXPECT_FLOAT_EQ would also accept 1, which is one step away.
  EXPECT_EQ(v.x, 0.99999994f);
  XQVector3 out;
  EXPECT_EQ(XQVector3(41, 0, 0).Divide(out, 41).x, 0.99999994f);
}

TEST(XQVector3Test, AssignReturnsTheSource) {
  XQVector3 target(0, 0, 0);
  const XQVector3 source(1, 2, 3);
  // Compares addresses: Assign returns its argument, while operator= below returns the target.
  EXPECT_EQ(&target.Assign(source), &source);
  EXPECT_TRUE(target == source);
  EXPECT_EQ(&(target = source), &target);
}

TEST(XQVector3Test, EqualityIsExact) {
  EXPECT_TRUE(XQVector3(0, 1, 2) == XQVector3(-0.0f, 1, 2));
  // nextafter gives the closest float above 2, so even the smallest difference counts as unequal.
  EXPECT_FALSE(XQVector3(0, 1, 2) == XQVector3(0, 1, std::nextafter(2.0f, 3.0f)));
  const float nan = std::nanf("");
  EXPECT_FALSE(XQVector3(nan, 0, 0) == XQVector3(nan, 0, 0));
}

TEST(XQVector3Test, AngleToClampsTheCosine) {
  EXPECT_FLOAT_EQ(XQVector3(1, 0, 0).AngleTo(XQVector3(0, 5, 0)), 1.5707964f);
  // The dot product -6 over the lengths 2 * 3 gives the cosine -1, hence pi.
  EXPECT_FLOAT_EQ(XQVector3(2, 0, 0).AngleTo(XQVector3(-3, 0, 0)), 3.14159274f);
  // Rounding can push the cosine of parallel vectors past 1; the result is 0, not NaN.
  const XQVector3 v(0.1f, 0.7f, 0.3f);
  EXPECT_EQ(v.AngleTo(v) >= 0.0f, true);
  // The arc cosine is steep near 1: a cosine one float step below it already gives about 0.00035,
  // so the bound is looser than elsewhere.
  EXPECT_LT(v.AngleTo(v), 1e-3f);
}

TEST(XQVector3Test, TransformAppliesRowsAndTranslation) {
  XQMatrix4 m;
  m.right = XQVector3(0, 1, 0);
  m.up = XQVector3(-1, 0, 0);
  m.at = XQVector3(0, 0, 2);
  m.pos = XQVector3(10, 20, 30);
  XQVector3 out;
  // 1 * right + 2 * up + 3 * at + pos = (0, 1, 0) + (-2, 0, 0) + (0, 0, 6) + (10, 20, 30) = (8,
  // 21, 36).
  ExpectVector(XQVector3(1, 2, 3).Transform(m, out), 10 - 2, 20 + 1, 30 + 6);
  XQVector3 p(1, 2, 3);
  p.Transform(m);
  EXPECT_TRUE(p == out);
}

TEST(XQVector3Test, UnitAxes) {
  ExpectVector(XQVector3::UnitX, 1, 0, 0);
  ExpectVector(XQVector3::UnitY, 0, 1, 0);
  ExpectVector(XQVector3::UnitZ, 0, 0, 1);
}
