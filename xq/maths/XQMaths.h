#pragma once
// Free maths functions of the framework: angle wrapping and differences, the
// checked square root, the clamped arc cosine and the decibel-to-gain curve.
// All work in 32-bit floats.

#include <numbers>

/// Degrees in one radian.
inline constexpr float kXQDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

/// Wraps an angle in degrees into (-180, 180]: while above 180 subtract 360,
/// while at or below -180 add 360. A non-finite angle is left unchanged; one of
/// magnitude above 184,320 is first reduced with fmod so the loops stay short.
void XQWrapDegrees(float& angle);

/// Wraps an angle in radians into (-pi, pi], as `XQWrapDegrees` with pi and
/// 2 pi; the fmod reduction applies above 1,024 pi.
void XQWrapRadians(float& angle);

/// Both angles wrapped, then a - b wrapped into (-180, 180].
float XQAngleDifferenceDegrees(float a, float b);

/// Both angles wrapped, then a - b wrapped into (-pi, pi].
float XQAngleDifferenceRadians(float a, float b);

/// Both angles wrapped; d = a - b. With `negative` set and a > b the result is
/// d - 360 (so d <= 0); without it and a < b, d + 360 (so d >= 0); else d.
float XQAngleDifferenceDegreesDirected(float a, float b, bool negative);

/// The square root of a as a 32-bit float. Asserts "a>=0.f": a negative
/// argument or NaN is a fatal error.
float XQSqrt(float a);

/// pi for x < -1, 0 for x > 1, else arccos(x).
float XQClampedArcCos(float x);

/// 0 for dB >= 96, 1 for dB <= 0, else 1 - (1 - 10^(-dB/20)) with every step
/// rounded to a 32-bit float, so the gain is a multiple of 2^-24.
float XQDecibelsToGain(float dB);

/// Constants and helpers shared by the framework's maths classes.
namespace XQMathsDetail {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kTwoPi = 2.0f * kPi;
/// Beyond these magnitudes an angle is reduced with fmod before the wrap loops.
inline constexpr float kWrapLimitRadians = 1024.0f * kPi;
inline constexpr float kWrapLimitDegrees = 184320.0f;

/// Makes an angle safe for a wrap loop that steps by `fullTurn`: false for a
/// non-finite angle (which the caller leaves unchanged); an angle whose
/// magnitude exceeds `limit` is replaced by fmod(angle, fullTurn). Angles within
/// the limit are not touched, so the loops give their usual results bit for bit.
bool PrepareAngleForWrap(float& angle, float fullTurn, float limit);

/// Brings a radian angle into [0, 2 pi) by adding or subtracting 2 pi (after
/// `PrepareAngleForWrap`); non-finite angles come back unchanged.
float WrapRadiansPositive(float angle);

}  // namespace XQMathsDetail
