#pragma once
// The one conversion from floating point to integers.

#include <cstdint>

/// `value` truncated toward zero, as a C cast does, but defined for every
/// input: NaN gives 0, and values beyond the 32-bit range give the nearest
/// end of it (infinities included).
constexpr std::int32_t QyFloatToInt(double value) {
  if (!(value == value)) return 0;  // NaN
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

/// As `QyFloatToInt`, over the 64-bit range: NaN gives 0, values beyond the
/// range (infinities included) the nearest end of it.
constexpr std::int64_t QyFloatToInt64(double value) {
  if (!(value == value)) return 0;  // NaN
  if (value >= 9223372036854775808.0) return INT64_MAX;
  if (value < -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}
