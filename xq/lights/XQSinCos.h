#pragma once
// Coarse sine and cosine from the framework's sine table.

#include <bit>
#include <cmath>
#include <cstdint>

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
  // Adding 1.5 x 2^23 rounds to the nearest integer, halves to even, for
  // magnitudes below 2^22, and leaves that integer plus 2^22 in the low
  // bits of the sum's mantissa; 2^22 is a whole number of turns, so the low
  // eight bits are the index of negative angles too. Larger finite values
  // take the library's rounding (same mode) and the one float-to-integer
  // conversion.
  constexpr float kRoundingBias = 12582912.0f;
  const float scaled = angle * kStepsPerRadian;
  std::uint32_t index = 0;
  if (std::fabs(scaled) < 4194304.0f) {
    index = std::bit_cast<std::uint32_t>(scaled + kRoundingBias);
  } else if (std::fabs(scaled) < 2147483648.0f) {
    index = static_cast<std::uint32_t>(QyFloatToInt(std::nearbyint(scaled)));
  }  // NaN, infinities and values beyond the 32-bit range keep index 0.
  index &= XQ_SINE_TABLE_SIZE - 1;
  sine = XQSineTable[index];
  cosine = XQSineTable[(index + XQ_SINE_TABLE_SIZE / 4) & (XQ_SINE_TABLE_SIZE - 1)];
}
