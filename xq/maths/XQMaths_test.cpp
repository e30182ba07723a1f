/*
 * Checks the scalar maths functions, with a few vector and Euler cases, against known values,
 * plain wrap loops and the fatal-error path. A table drives the single-value edge cases, while
 * separate tests cover the wrap limit from both sides, the grid on which gains fall and the
 * assertion in XQSqrt. The wrap functions work in place, so small helpers turn them into
 * value-returning calls that fit inside expressions and can be compared directly with the loop
 * versions.
 */
#include "xq/maths/XQMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMathsTestHelpers.h"
#include "xq/maths/XQVector3.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Takes its argument by value, so the wrap changes this copy and the caller's loop variable keeps
// its original angle for the comparison.
float WrappedDegrees(float a) {
  XQWrapDegrees(a);
  return a;
}

float WrappedRadians(float a) {
  XQWrapRadians(a);
  return a;
}

// The plain loops, for comparing bit for bit where no reduction applies.
float LoopDegrees(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a <= -180.0f) a += 360.0f;
  return a;
}

float LoopRadians(float a) {
  while (a > kPi) a -= kTwoPi;
  while (a <= -kPi) a += kTwoPi;
  return a;
}

// NaN compares unequal even to itself, so a pair of NaNs needs its own test. The == treats 0 and
// -0 as the same.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

}  // namespace

// The edge cases of the framework's maths, one row each: what the call gives
// and what it must give (within the tolerance; NaN must meet NaN).
TEST(XQMathsTest, EdgeCaseTable) {
  struct Row {
    const char* name;
    // A callable rather than a finished value, so the calculation runs inside the loop under the
    // row's trace and not while the table is being built.
    std::function<float()> actual;
    float expected;
    // Zero selects the exact comparison in the loop below.
    float tolerance;
  };
  const Row rows[] = {
      {"Normalise (0, 0, 1e-8) keeps z",
       [] {
         // A length of 1e-8 is under the 1e-7 at which Normalise starts to scale, so z must come
         // back unchanged.
         XQVector3 v(0, 0, 1e-8f);
         v.Normalise();
         return v.z;
       },
       1e-8f, 0},
      {"Normalise (3, 0, 4) gives x 0.6",
       [] {
         // The length is 5, so the components become 3/5, 0 and 4/5, give or take float rounding.
         XQVector3 v(3, 0, 4);
         v.Normalise();
         return v.x;
       },
       0.6f, 1e-7f},
      {"Normalise (3, 0, 4) gives z 0.8",
       [] {
         XQVector3 v(3, 0, 4);
         v.Normalise();
         return v.z;
       },
       0.8f, 1e-7f},
      {"Euler Wrap keeps pi",
       [] {
         XQEuler e(kPi, 0, 0);
         e.Wrap();
         return e.m_pan;
       },
       kPi, 0},
      {"Euler Wrap keeps -pi",
       [] {
         // The Euler wrap is expected to leave both ends of the range alone, whereas XQWrapRadians
         // turns -pi into pi.
         XQEuler e(0, -kPi, 0);
         e.Wrap();
         return e.m_tilt;
       },
       -kPi, 0},
      {"XQWrapRadians turns -pi into pi", [] { return WrappedRadians(-kPi); }, kPi, 0},
      {"XQWrapRadians keeps pi", [] { return WrappedRadians(kPi); }, kPi, 0},
      {"XQWrapDegrees turns -180 into 180", [] { return WrappedDegrees(-180); }, 180, 0},
      {"XQWrapDegrees keeps 180", [] { return WrappedDegrees(180); }, 180, 0},
      {"XQWrapDegrees 540", [] { return WrappedDegrees(540); }, 180, 0},
      {"XQWrapDegrees -190", [] { return WrappedDegrees(-190); }, 170, 0},
      {"AngleDifferenceDegrees (170, -170)", [] { return XQAngleDifferenceDegrees(170, -170); }, -20, 0},
      {"AngleDifferenceDegrees (-170, 170)", [] { return XQAngleDifferenceDegrees(-170, 170); }, 20, 0},
      {"AngleDifferenceDegrees wraps inputs (710, 10)", [] { return XQAngleDifferenceDegrees(710, 10); }, -20,
       0},
      {"AngleDifferenceRadians (3, -3)", [] { return XQAngleDifferenceRadians(3, -3); }, 6 - kTwoPi, 1e-6f},
      {"Directed (170, -170) negative", [] { return XQAngleDifferenceDegreesDirected(170, -170, true); }, -20,
       0},
      {"Directed (170, -170) positive", [] { return XQAngleDifferenceDegreesDirected(170, -170, false); },
       340, 0},
      {"Directed (-170, 170) negative", [] { return XQAngleDifferenceDegreesDirected(-170, 170, true); },
       -340, 0},
      {"Directed (-170, 170) positive", [] { return XQAngleDifferenceDegreesDirected(-170, 170, false); }, 20,
       0},
      {"Directed equal angles", [] { return XQAngleDifferenceDegreesDirected(30, 30, true); }, 0, 0},
      {"DecibelsToGain (6)", [] { return XQDecibelsToGain(6); }, std::pow(10.0f, -0.3f), 1e-7f},
      {"DecibelsToGain (96)", [] { return XQDecibelsToGain(96); }, 0, 0},
      {"DecibelsToGain (200)", [] { return XQDecibelsToGain(200); }, 0, 0},
      {"DecibelsToGain (0)", [] { return XQDecibelsToGain(0); }, 1, 0},
      {"DecibelsToGain (-3)", [] { return XQDecibelsToGain(-3); }, 1, 0},
      {"DecibelsToGain (95.9) is tiny but not 0", [] { return XQDecibelsToGain(95.9f); },
       1.0f - (1.0f - std::pow(10.0f, -95.9f / 20.0f)), 0},
      {"ClampedArcCos just above 1", [] { return XQClampedArcCos(std::nextafter(1.0f, 2.0f)); }, 0, 0},
      {"ClampedArcCos just below -1", [] { return XQClampedArcCos(std::nextafter(-1.0f, -2.0f)); }, kPi, 0},
      {"ClampedArcCos 1", [] { return XQClampedArcCos(1); }, 0, 0},
      {"ClampedArcCos 0", [] { return XQClampedArcCos(0); }, kPi / 2, 1e-7f},
      {"XQSqrt (0)", [] { return XQSqrt(0); }, 0, 0},
      {"XQSqrt (2)", [] { return XQSqrt(2); }, std::sqrt(2.0f), 0},
      {"Wrap of +inf keeps it", [] { return WrappedRadians(kInf); }, kInf, 0},
      {"Wrap of -inf keeps it", [] { return WrappedDegrees(-kInf); }, -kInf, 0},
      {"Wrap of NaN keeps it", [] { return WrappedRadians(kNaN); }, kNaN, 0},
      {"Wrap of 1e30 radians ends in range", [] { return std::fabs(WrappedRadians(1e30f)) <= kPi ? 1 : 0; },
       1, 0},
      {"Wrap of -1e30 degrees ends in range",
       [] {
         // The row holds a float, so the range check is reported as 1 or 0.
         const float a = WrappedDegrees(-1e30f);
         return a > -180 && a <= 180 ? 1 : 0;
       },
       1, 0},
      {"Euler Wrap of inf pan keeps it",
       [] {
         XQEuler e(kInf, 0, 0);
         e.Wrap();
         return e.m_pan;
       },
       kInf, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const float actual = row.actual();
    // The difference of two NaNs or of two equal infinities is itself NaN, which no tolerance can
    // bound, so such rows join the zero-tolerance ones in SameFloat.
    if (std::isnan(row.expected) || std::isinf(row.expected) || row.tolerance == 0) {
      EXPECT_TRUE(SameFloat(actual, row.expected)) << actual << " vs " << row.expected;
    } else {
      EXPECT_NEAR(actual, row.expected, row.tolerance);
    }
  }
}

TEST(XQMathsTest, WrapMatchesThePlainLoopsBitForBitUpToTheLimit) {
  // The list runs up to the limit itself and one float beneath it. PrepareAngleForWrap reduces
  // only above the limit, so exactly 1024 pi must still take the plain loops.
  const float radians[] = {0.1f,
                           -0.1f,
                           3.2f,
                           -3.2f,
                           7.0f,
                           100.0f,
                           -1000.5f,
                           3216.99f,
                           1024.0f * kPi,
                           -1024.0f * kPi,
                           std::nextafter(1024.0f * kPi, 0.0f)};
  for (float a : radians) {
    SCOPED_TRACE(a);
    // Exact equality matters here: repeated float subtraction gathers rounding that a single fmod
    // does not, so reducing too early could change the last bits.
    EXPECT_EQ(WrappedRadians(a), LoopRadians(a));
  }
  // 184320 is 512 full turns and the largest magnitude that skips the reduction.
  const float degrees[] = {0.5f, 181.0f, -181.0f, 720.0f, -12345.678f, 184320.0f, -184320.0f, 99999.9f};
  for (float a : degrees) {
    SCOPED_TRACE(a);
    EXPECT_EQ(WrappedDegrees(a), LoopDegrees(a));
  }
}

TEST(XQMathsTest, WrapReducesHugeAnglesWithFmodFirst) {
  // Just past the limit the reduction is exact fmod; the result stays in range.
  const float a = std::nextafter(1024.0f * kPi, kInf);
  EXPECT_EQ(WrappedRadians(a), LoopRadians(std::fmod(a, kTwoPi)));
  const float d = 184321.0f;
  // fmod removes 512 turns, 184320 degrees, and leaves 1, which is already in range.
  EXPECT_EQ(WrappedDegrees(d), 1.0f);
  // Near 1e10 neighbouring floats are 1024 apart, so subtracting 360 would round back to the same
  // number and an unreduced loop would not end. Reaching the range checks at all therefore shows
  // that the reduction ran.
  const float huge[] = {1e10f, -1e10f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  for (float h : huge) {
    SCOPED_TRACE(h);
    const float r = WrappedRadians(h);
    EXPECT_TRUE(r > -kPi && r <= kPi);
    const float g = WrappedDegrees(h);
    EXPECT_TRUE(g > -180 && g <= 180);
  }
}

TEST(XQMathsTest, DecibelsToGainIsAMultipleOfTwoToTheMinus24) {
  // Starting above 0 and stopping short of 96 keeps the loop on the computed curve, away from the
  // two constant results.
  for (float dB = 0.25f; dB < 96.0f; dB += 3.7f) {
    SCOPED_TRACE(dB);
    const float gain = XQDecibelsToGain(dB);
    // 16777216 is 2^24. Scaling by a power of two is exact here, so a fraction left in the product
    // would come from the gain itself.
    const float scaled = gain * 16777216.0f;
    EXPECT_EQ(scaled, std::floor(scaled));
    // The tolerance is just over 2^-24, about 5.96e-8, which is one step of the grid the gain is
    // rounded to.
    EXPECT_NEAR(gain, std::pow(10.0f, -dB / 20.0f), 6e-8f);
  }
}

TEST(XQMathsTest, SqrtAssertsOnNegativeAndNaN) {
  // The loop relies on this reporter turning a fatal error into a QyFatalException that it can
  // catch.
  ScopedThrowingFatalReporter reporter;
  // NaN belongs with the negative values because a>=0.f is false for it too.
  for (float bad : {-0.0001f, -kInf, kNaN}) {
    SCOPED_TRACE(bad);
    try {
      XQSqrt(bad);
      // Reached when XQSqrt returns normally. FAIL leaves the test at once, so the remaining
      // values are not tried.
      FAIL() << "no assertion";
    } catch (const QyFatalException& e) {
      // The condition must appear character for character, without spaces round the operator, so
      // reformatting the assertion in XQSqrt would break this match.
      EXPECT_NE(std::string(e.what()).find("Assert failure: (a>=0.f)"), std::string::npos) << e.what();
      EXPECT_NE(e.File().find("XQMaths.cpp"), std::string::npos) << e.File();
    }
  }
  EXPECT_EQ(XQSqrt(-0.0f), -0.0f);  // -0 passes the check
}
