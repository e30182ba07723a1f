#pragma once
// Angle conversions, actor type ids and small vector sums the actors'
// movement code shares.

#include <cstdint>

#include "xq/maths/XQMaths.h"
#include "xq/maths/XQVector3.h"

namespace ZORActorHelpers {

inline constexpr float kPi = XQMathsDetail::kPi;
inline constexpr float kHalfPi = 0.5f * kPi;
inline constexpr float kRadians = kPi / 180.0f;
inline constexpr float kDegrees = 180.0f / kPi;

inline constexpr std::int32_t kTypePlayer = 107;
inline constexpr std::int32_t kTypeBox = 108;

// A position farther than this (squared) from a bird counts as elsewhere.
inline constexpr float kBirdFarSquared = 16.0f;

inline XQVector3 Difference(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline XQVector3 Sum(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline XQVector3 Scaled(const XQVector3& v, float s) {
  return XQVector3(v.x * s, v.y * s, v.z * s);
}
inline XQVector3 Normalised(XQVector3 v) {
  v.Normalise();
  return v;
}
inline float HorizontalDistanceSquared(const XQVector3& a, const XQVector3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return dx * dx + dz * dz;
}
inline float DistanceSquared(const XQVector3& a, const XQVector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace ZORActorHelpers
