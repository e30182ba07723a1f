/*
 * Does arithmetic on three angles and derives them from a direction or a rotation matrix. The
 * operators and SetFromMatrix end in Wrap, which leaves finite angles in [-pi, pi]. The limit
 * functions go through LimitAngle and give results in [0, 2 pi) instead, so a Wrap is needed
 * afterwards where the signed range is wanted.
 */
#include "xq/maths/XQEuler.h"

#include <cmath>

#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQSaveItemsT.h"

using XQMathsDetail::kPi;
using XQMathsDetail::kTwoPi;
using XQMathsDetail::WrapRadiansPositive;

namespace {

// pi/2 as the float 1.5707964.
constexpr float kHalfPi = 1.5707964f;

// Moves by full turns, so 4 becomes about -2.283. The early return keeps angles that can't be
// wrapped, such as infinity, out of the loops.
void WrapAngle(float& angle) {
  if (!XQMathsDetail::PrepareAngleForWrap(angle, kTwoPi, XQMathsDetail::kWrapLimitRadians)) return;
  while (angle > kPi) angle -= kTwoPi;
  while (angle < -kPi) angle += kTwoPi;
}

}  // namespace

XQEuler::XQEuler(const XQMatrix4& m, bool exact) {
  SetFromMatrix(m, exact);
}

XQEuler& XQEuler::operator+=(const XQEuler& e) {
  m_pan += e.m_pan;
  m_tilt += e.m_tilt;
  m_roll += e.m_roll;
  Wrap();
  return *this;
}

XQEuler& XQEuler::operator-=(const XQEuler& e) {
  m_pan -= e.m_pan;
  m_tilt -= e.m_tilt;
  m_roll -= e.m_roll;
  Wrap();
  return *this;
}

XQEuler& XQEuler::operator*=(const XQEuler& e) {
  m_pan *= e.m_pan;
  m_tilt *= e.m_tilt;
  m_roll *= e.m_roll;
  Wrap();
  return *this;
}

void XQEuler::Wrap() {
  WrapAngle(m_pan);
  WrapAngle(m_tilt);
  WrapAngle(m_roll);
}

void XQEuler::SetFromDirection(const XQVector3& from, const XQVector3& to) {
  XQVector3 d;
  to.Subtract(from, d);
  m_pan = std::atan2(d.x, d.z);
  // The atan2 measures from straight up, and a quarter turn less makes level 0: straight up gives
  // 0 - pi/2.
  m_tilt = std::atan2(std::sqrt(d.x * d.x + d.z * d.z), d.y) - kHalfPi;
  m_roll = 0.0f;
}

void XQEuler::SetFromMatrix(const XQMatrix4& m, bool exact) {
  if (exact) {
    m_tilt = std::atan2(m.up.z, m.at.z);
    m_pan = std::asin(-m.right.z);
    m_roll = std::atan2(m.right.y, m.right.x);
  } else {
    m_tilt = std::asin(-m.at.y);
    m_pan = std::atan2(m.at.x, m.at.z);
    m_roll = 0.0f;
  }
  Wrap();
}

void XQEuler::LimitPan(float min, float max) {
  m_pan = LimitAngle(m_pan, min, max);
}

void XQEuler::LimitTilt(float min, float max) {
  m_tilt = LimitAngle(m_tilt, min, max);
}

float XQEuler::LimitAngle(float angle, float min, float max) {
  if (min == max) return min;
  // Taken before the ends are wrapped. For -0.5 to 0.5 it is 0; from the wrapped ends 5.783 and
  // 0.5 it would be about 3.14, on the opposite side.
  float mid = min + (max - min) / 2.0f;
  min = WrapRadiansPositive(min);
  max = WrapRadiansPositive(max);
  mid = WrapRadiansPositive(mid);

  float h = angle - mid;
  // With the angle in [-pi, pi] and mid in [0, 2 pi), h is above -3 pi and at most pi, so one
  // added turn is enough.
  if (h < -kPi) h += kTwoPi;
  // An end that wrapped across 0 is moved back by a turn: min 5.783 with mid 0 gives -0.5.
  const float lower = mid > min ? min - mid : min - mid - kTwoPi;
  const float upper = mid < max ? max - mid : max - mid + kTwoPi;
  if (h < lower) {
    h = lower;
  } else if (h > upper) {
    h = upper;
  }
  return WrapRadiansPositive(mid + h);
}

XQSaveItems& XQEuler::GetSaveItems() {
  using Items = XQSaveItemsT<XQEuler>;
  static Items items(nullptr, "XQEuler");
  // Filled on the first call only, or later calls would add the fields again.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&XQEuler::m_pan, "m_pan", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQEuler::m_tilt, "m_tilt", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQEuler::m_roll, "m_roll", -1);
  }
  return items;
}
