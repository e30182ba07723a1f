/*
 * Checks the length on both sides of its cut-off, and subtraction with assignment.
 */
#include "xq/maths/XQVector2.h"

#include <gtest/gtest.h>

TEST(XQVector2Test, LengthIsZeroBelowTheSquaredThreshold) {
  struct Case {
    XQVector2 v;
    float expected;
  };
  const Case cases[] = {
      {{3, 4}, 5},
      {{-3, -4}, 5},
      {{0.0001f, 0.0001f}, 0},  // squared length 2e-8
      {{0.001f, 0}, 0.001f},    // squared length 1e-6
      {{0, 0}, 0},
      // A squared length just below 2^-23.
      {{0.00034526698f, 0}, 0},
  };
  for (const Case& c : cases) {
    // Names the failing vector, since the cases share one expectation.
    SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y);
    EXPECT_FLOAT_EQ(c.v.GetLength(), c.expected);
  }
}

TEST(XQVector2Test, DifferenceAndAssignment) {
  const XQVector2 a(5, -1);
  const XQVector2 b(2, 3);
  // Holds no defined values until the assignment below.
  XQVector2 d;
  d = a - b;
  EXPECT_EQ(d.x, 3);
  EXPECT_EQ(d.y, -4);
  // Empty braces value-initialise, so x is zero here, unlike in d above.
  EXPECT_EQ(XQVector2{}.x, 0);
}
