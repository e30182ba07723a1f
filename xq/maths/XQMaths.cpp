/*
 * Settles the edge cases of angles, roots and gains before the library calls. The wrap functions
 * pass their angle to PrepareAngleForWrap and then step by full turns. The difference functions
 * wrap both inputs first, so the raw difference spans at most one turn and a single correction
 * brings it into range.
 */
#include "xq/maths/XQMaths.h"

#include <cmath>

#include "xq/util/XQFatalError.h"

using XQMathsDetail::kPi;
using XQMathsDetail::kTwoPi;

bool XQMathsDetail::PrepareAngleForWrap(float& angle, float fullTurn, float limit) {
  if (!std::isfinite(angle)) return false;
  // fmod keeps the sign of the angle, so the loops must still handle both ends: -184500 degrees
  // becomes -180, which XQWrapDegrees then turns into 180.
  if (std::fabs(angle) > limit) angle = std::fmod(angle, fullTurn);
  return true;
}

float XQMathsDetail::WrapRadiansPositive(float angle) {
  if (!PrepareAngleForWrap(angle, kTwoPi, kWrapLimitRadians)) return angle;
  while (angle < 0.0f) angle += kTwoPi;
  while (angle >= kTwoPi) angle -= kTwoPi;
  return angle;
}

void XQWrapDegrees(float& angle) {
  if (!XQMathsDetail::PrepareAngleForWrap(angle, 360.0f, XQMathsDetail::kWrapLimitDegrees)) return;
  while (angle > 180.0f) angle -= 360.0f;
  while (angle <= -180.0f) angle += 360.0f;
}

void XQWrapRadians(float& angle) {
  if (!XQMathsDetail::PrepareAngleForWrap(angle, kTwoPi, XQMathsDetail::kWrapLimitRadians)) return;
  while (angle > kPi) angle -= kTwoPi;
  while (angle <= -kPi) angle += kTwoPi;
}

float XQAngleDifferenceDegrees(float a, float b) {
  XQWrapDegrees(a);
  XQWrapDegrees(b);
  float difference = a - b;
  XQWrapDegrees(difference);
  return difference;
}

float XQAngleDifferenceRadians(float a, float b) {
  XQWrapRadians(a);
  XQWrapRadians(b);
  float difference = a - b;
  XQWrapRadians(difference);
  return difference;
}

float XQAngleDifferenceDegreesDirected(float a, float b, bool negative) {
  XQWrapDegrees(a);
  XQWrapDegrees(b);
  const float difference = a - b;
  if (negative) {
    if (a > b) return difference - 360.0f;
  } else if (a < b) {
    // For a = -170 and b = 170 the raw difference of -340 becomes 20.
    return difference + 360.0f;
  }
  return difference;
}

float XQSqrt(float a) {
  // clang-format off
  XQ_ASSERT(a>=0.f);
  // clang-format on
  return std::sqrt(a);
}

float XQClampedArcCos(float x) {
  // NaN fails both comparisons and reaches acos, which returns NaN.
  if (x < -1.0f) return kPi;
  if (x > 1.0f) return 0.0f;
  return std::acos(x);
}

float XQDecibelsToGain(float dB) {
  if (dB >= 96.0f) return 0.0f;
  if (dB <= 0.0f) return 1.0f;
  const float gain = std::pow(10.0f, -dB / 20.0f);
  const float attenuation = 1.0f - gain;
  return 1.0f - attenuation;
}
