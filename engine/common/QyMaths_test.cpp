/*
 * Pins edge cases of the scalar helpers: zero, negative and infinite roots, and negative or large
 * floors.
 */
#include "engine/common/QyMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(QyMathsTest, SqrtPositiveGivesZeroForZeroAndBelow) {
  EXPECT_EQ(QySqrtPositive(4.0f), 2.0f);
  EXPECT_EQ(QySqrtPositive(0.0f), 0.0f);
  EXPECT_EQ(QySqrtPositive(-0.0f), 0.0f);
  EXPECT_EQ(QySqrtPositive(-9.0f), 0.0f);
  EXPECT_EQ(QySqrtPositive(-std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(QyMathsTest, FloorRoundsTowardsMinusInfinity) {
  EXPECT_EQ(QyFloor(2.5f), 2.0f);
  EXPECT_EQ(QyFloor(-2.5f), -3.0f);
  EXPECT_EQ(QyFloor(-0.0f), -0.0f);
  // From 2^24 upwards every finite float is already whole.
  EXPECT_EQ(QyFloor(16777216.0f), 16777216.0f);
}
