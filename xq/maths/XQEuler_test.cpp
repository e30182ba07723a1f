/*
 * Tests the angle arithmetic, the conversions from directions and matrices, and the limiting of
 * pan and tilt. Expected values are worked out by hand or checked by turning the angles back into
 * a matrix, since two sets of angles can describe one orientation. Infinite, NaN and huge inputs
 * are included because wrapping by repeated steps might never end on them.
 */
#include "xq/maths/XQEuler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "xq/maths/XQMathsTestHelpers.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQVector3.h"

namespace {

// Reaches the private LimitAngle through the pan; tilt and roll play no part.
float LimitedPan(float pan, float min, float max) {
  XQEuler e(pan, 0, 0);
  e.LimitPan(min, max);
  return e.m_pan;
}

}  // namespace

TEST(XQEulerTest, WrapKeepsBothEndsAndStepsByFullTurns) {
  struct Case {
    float in;
    float expected;
  };
  // The expected values use the same float steps as Wrap, one turn at a time, because the
  // comparison is exact and a single subtraction of three turns could round differently.
  const Case cases[] = {
      {kPi, kPi},
      {-kPi, -kPi},
      {4.0f, 4.0f - kTwoPi},
      {-4.0f, -4.0f + kTwoPi},
      {3 * kTwoPi + 1.0f, 3 * kTwoPi + 1.0f - kTwoPi - kTwoPi - kTwoPi},
      {0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    XQEuler e(c.in, c.in, c.in);
    e.Wrap();
    EXPECT_EQ(e.m_pan, c.expected);
    EXPECT_EQ(e.m_tilt, c.expected);
    EXPECT_EQ(e.m_roll, c.expected);
  }
}

TEST(XQEulerTest, WrapEndsForNonFiniteAndHugeAngles) {
  XQEuler e(kInf, -kInf, std::nanf(""));
  e.Wrap();
  EXPECT_EQ(e.m_pan, kInf);
  EXPECT_EQ(e.m_tilt, -kInf);
  EXPECT_TRUE(std::isnan(e.m_roll));
  // At 1e20 a step of 2 pi is smaller than the gap between neighbouring floats, so subtracting it
  // would change nothing. The last value lies just above the limit where the fmod reduction
  // starts.
  XQEuler huge(1e20f, -3.0e38f, 1024.0f * kPi + 1.0f);
  huge.Wrap();
  for (float a : {huge.m_pan, huge.m_tilt, huge.m_roll}) {
    EXPECT_GE(a, -kPi);
    EXPECT_LE(a, kPi);
  }
}

// The pans leave the range and wrap: 3 + 1 and 2 * 2 both give 4, which becomes about -2.283. The
// other results, such as 0.5 * 3 = 1.5, stay as they are.
TEST(XQEulerTest, ComponentOperatorsWrapTheirResults) {
  XQEuler e(3.0f, -3.0f, 1.0f);
  e += XQEuler(1.0f, -1.0f, 0.5f);
  EXPECT_FLOAT_EQ(e.m_pan, 4.0f - kTwoPi);
  EXPECT_FLOAT_EQ(e.m_tilt, -4.0f + kTwoPi);
  EXPECT_FLOAT_EQ(e.m_roll, 1.5f);
  XQEuler d(-3.0f, 0.5f, 0.0f);
  d -= XQEuler(1.0f, 0.25f, 0.0f);
  EXPECT_FLOAT_EQ(d.m_pan, -4.0f + kTwoPi);
  EXPECT_FLOAT_EQ(d.m_tilt, 0.25f);
  XQEuler m(2.0f, 0.5f, -1.0f);
  m *= XQEuler(2.0f, 3.0f, 0.5f);
  EXPECT_FLOAT_EQ(m.m_pan, 4.0f - kTwoPi);
  EXPECT_FLOAT_EQ(m.m_tilt, 1.5f);
  EXPECT_FLOAT_EQ(m.m_roll, -0.5f);
}

TEST(XQEulerTest, SetFromDirectionCases) {
  struct Case {
    const char* name;
    XQVector3 to;
    float pan;
    float tilt;
  };
  const Case cases[] = {
      {"straight ahead on +z", {0, 0, 5}, 0, 0},
      {"straight above", {0, 5, 0}, 0, -kPi / 2},
      {"straight below", {0, -5, 0}, 0, kPi / 2},
      {"to +x", {3, 0, 0}, kPi / 2, 0},
      {"behind", {0, 0, -2}, kPi, 0},
      {"up and ahead", {0, 1, 1}, 0, -kPi / 4},
  };
  // A viewpoint away from the origin shows that the difference of the points counts, not the
  // target alone.
  const XQVector3 from(1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XQVector3 to;
    c.to.Add(from, to);
    // Starts from 9s, so an angle that was not written would show.
    XQEuler e(9, 9, 9);
    e.SetFromDirection(from, to);
    EXPECT_NEAR(e.m_pan, c.pan, 1e-6f);
    EXPECT_NEAR(e.m_tilt, c.tilt, 1e-6f);
    EXPECT_EQ(e.m_roll, 0);
  }
  // Straight ahead is exactly 0: atan2 gives the float pi/2 that is subtracted.
  XQEuler e;
  e.SetFromDirection(XQVector3(0, 0, 0), XQVector3(0, 0, 1));
  EXPECT_EQ(e.m_tilt, 0.0f);
}

TEST(XQEulerTest, SetFromMatrixInvertsSetFromEuler) {
  // Pans within (-pi/2, pi/2) come back as they were.
  const XQEuler angles[] = {{0.3f, -0.4f, 0.5f}, {-1.2f, 0.9f, -2.8f}, {1.4f, 3.0f, 0.0f}};
  for (const XQEuler& e : angles) {
    SCOPED_TRACE(testing::Message() << e.m_pan << ", " << e.m_tilt << ", " << e.m_roll);
    XQMatrix4 m;
    m.SetFromEuler(e);
    const XQEuler exact(m, true);
    EXPECT_NEAR(exact.m_pan, e.m_pan, 2e-6f);
    EXPECT_NEAR(exact.m_tilt, e.m_tilt, 2e-6f);
    EXPECT_NEAR(exact.m_roll, e.m_roll, 2e-6f);
  }
  // A pan beyond pi/2 comes back as the same orientation with the pan
  // mirrored and tilt and roll turned by pi.
  XQMatrix4 wide;
  wide.SetFromEuler(XQEuler(2.9f, 0.1f, 0.0f));
  const XQEuler mirrored(wide, true);
  // The sine of 2.9 is also the sine of pi - 2.9, about 0.242, and asin returns that one.
  EXPECT_NEAR(mirrored.m_pan, kPi - 2.9f, 2e-6f);
  // The angles differ from the ones put in, so the rows of the rebuilt matrix are compared
  // instead.
  XQMatrix4 again;
  again.SetFromEuler(mirrored);
  for (const auto& [a, b] : {std::pair{again.right, wide.right}, {again.up, wide.up}, {again.at, wide.at}}) {
    EXPECT_NEAR(a.x, b.x, 2e-6f);
    EXPECT_NEAR(a.y, b.y, 2e-6f);
    EXPECT_NEAR(a.z, b.z, 2e-6f);
  }

  // Without exact only the at row is read: pan and tilt of a roll-free
  // orientation, roll 0.
  XQMatrix4 m;
  // This matrix does contain a roll. The expected values are therefore taken from its at row, and
  // the roll must still come out as 0.
  m.SetFromEuler(XQEuler(0.7f, -0.2f, 1.0f));
  XQEuler rough(1, 1, 1);
  rough.SetFromMatrix(m, false);
  EXPECT_NEAR(rough.m_pan, std::atan2(m.at.x, m.at.z), 1e-7f);
  EXPECT_NEAR(rough.m_tilt, std::asin(-m.at.y), 1e-7f);
  EXPECT_EQ(rough.m_roll, 0);
  XQMatrix4 noRoll;
  noRoll.SetFromEuler(XQEuler(0.7f, -0.2f, 0.0f));
  rough.SetFromMatrix(noRoll, false);
  EXPECT_NEAR(rough.m_pan, 0.7f, 1e-6f);
  EXPECT_NEAR(rough.m_tilt, -0.2f, 1e-6f);
}

TEST(XQEulerTest, LimitPanCases) {
  struct Case {
    float pan, min, max, expected;
  };
  // Worked through for pan 3 in 1..2: the midpoint is 1.5, the offset 1.5 is cut to 0.5, and the
  // result is 2. For pan -1 in -0.5..0.5 the offset -1 is cut to -0.5, which is brought up by a
  // full turn.
  const Case cases[] = {
      {1.0f, -0.5f, 0.5f, 0.5f},
      {-0.2f, -0.5f, 0.5f, kTwoPi - 0.2f},  // inside, but brought into [0, 2 pi)
      {-1.0f, -0.5f, 0.5f, kTwoPi - 0.5f},
      {3.0f, 1.0f, 2.0f, 2.0f},
      {0.0f, 1.0f, 2.0f, 1.0f},
      {1.5f, 1.0f, 2.0f, 1.5f},
      {4.0f, 2.0f, 2.0f, 2.0f},  // equal ends
      {-3.0f, 3.0f, 3.0f, 3.0f},
      // Given the other way round the midpoint is still min + (max - min)/2 = 0,
      // where the pan is kept.
      {0.0f, 0.5f, -0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pan << " in " << c.min << ".." << c.max);
    EXPECT_NEAR(LimitedPan(c.pan, c.min, c.max), c.expected, 2e-6f);
  }
  // Limiting the tilt must leave pan and roll untouched.
  XQEuler tilt(0.1f, 1.0f, 0.2f);
  tilt.LimitTilt(-0.5f, 0.5f);
  EXPECT_FLOAT_EQ(tilt.m_tilt, 0.5f);
  EXPECT_EQ(tilt.m_pan, 0.1f);
  EXPECT_EQ(tilt.m_roll, 0.2f);
}

TEST(XQEulerTest, LimitPanEndsForNonFiniteAndHugeInput) {
  // Each of these looped forever when brought into [0, 2 pi) by steps of 2 pi.
  const float r1 = LimitedPan(1.0f, -kInf, 0.5f);
  EXPECT_FALSE(std::isfinite(r1));
  // An infinite pan lies beyond the upper end and is cut to it.
  const float r2 = LimitedPan(kInf, -0.5f, 0.5f);
  EXPECT_FLOAT_EQ(r2, 0.5f);
  // Only the range is checked, as the wrapped ends depend on the remainder of 1e30.
  const float r3 = LimitedPan(1.0f, -1e30f, 1e30f);
  EXPECT_GE(r3, 0.0f);
  EXPECT_LT(r3, kTwoPi);
  // Comparisons with NaN are false, so neither end is applied and NaN passes through.
  EXPECT_TRUE(std::isnan(LimitedPan(std::nanf(""), -0.5f, 0.5f)));
}
