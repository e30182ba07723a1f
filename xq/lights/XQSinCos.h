#pragma once
// Coarse sine and cosine from the framework's sine table.

#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "xq/platform/XQSineTable.h"

/// The sine and cosine of `angle` (radians) to the nearest of 256 steps per
/// turn: index = angle x 256 / 2 pi rounded to the nearest integer (halves
/// to even), taken modulo 256 (negative angles wrap the same way); sine =
/// table entry index, cosine = entry (index + 64) mod 256. An angle whose
/// scaled value is NaN, infinite or outside the 32-bit range gives index 0.
/// Reads `XQSineTable`, filled when the platform is made.
inline void XQSinCos(float angle, float& sine, float& cosine) {
  constexpr float kStepsPerRadian = static_cast<float>(XQ_SINE_TABLE_SIZE) / (2.0f * 3.14159265358979323846f);
  // Adding and taking away 1.5 x 2^23 rounds to the nearest integer, halves
  // to even, for magnitudes below 2^22; larger finite values take the
  // library's rounding (same mode).
  constexpr float kRoundingBias = 12582912.0f;
  const float scaled = angle * kStepsPerRadian;
  float rounded = 0.0f;
  if (std::fabs(scaled) < 4194304.0f) {
    rounded = (scaled + kRoundingBias) - kRoundingBias;
  } else if (std::fabs(scaled) < 2147483648.0f) {
    rounded = std::nearbyint(scaled);
  }  // NaN, infinities and values beyond the 32-bit range keep index 0.
  const int index = QyFloatToInt(rounded) & (XQ_SINE_TABLE_SIZE - 1);
  sine = XQSineTable[index];
  cosine = XQSineTable[(index + XQ_SINE_TABLE_SIZE / 4) & (XQ_SINE_TABLE_SIZE - 1)];
}
