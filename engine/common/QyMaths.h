#pragma once
// Scalar helpers of the engine's maths.

#include <cmath>

/// 2 pi and the degrees of a radian, as the engine's floats hold them.
inline constexpr float QY_TWO_PI = 6.2831855f;
inline constexpr float QY_RADIANS_TO_DEGREES = 57.29578f;

/// The square root of x; 0 when x is 0 or less (NaN stays NaN).
float QySqrtPositive(float x);

/// The square root of x; 0 when x is 0 or less, or NaN.
inline float QySqrtOrZero(float x) {
  return x > 0.0f ? std::sqrt(x) : 0.0f;
}

/// The floor of x as a float.
float QyFloor(float x);
