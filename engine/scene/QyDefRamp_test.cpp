/*
 * Checks the ramp definitions through their public calls: the input and output mapping around a
 * curve, the wrapping of the parameter, and then each curve type with its point editing. The tests
 * build ramps directly with new and hold them in a QyNodePtr. Expected values are worked out by
 * hand from small inputs, so a changed order of steps or rounding rule shows up as a different
 * number.
 */
#include "engine/scene/QyDefRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/QyDefRampLinear.h"
#include "engine/scene/QyDefRampMultiPointBezier1D.h"
#include "engine/scene/QyDefRampMultiPointLinear.h"
#include "engine/scene/QyDefRampRandom.h"
#include "engine/scene/QyDefRampSinWave.h"
#include "engine/scene/QyRampMultiPointBezier2D.h"
#include "tests/support/RampWorld.h"

namespace {

// Google Test builds a new fixture for each test, so no test sees another one's world.
class QyDefRampTest : public ::testing::Test {
 protected:
  // Outlives the ramps, which are locals of the test bodies and are released before the fixture is
  // destroyed.
  RampWorld world;
};

TEST_F(QyDefRampTest, EvaluationPipelineMapsInputAndOutput) {
  QyNodePtr held(new QyDefRampLinear);
  // A typed view of the node that held keeps alive; it must not be used after held is gone.
  auto* ramp = static_cast<QyDefRampLinear*>(held.Get());
  ramp->SetInputMin(10.0f);
  ramp->SetInputMax(20.0f);
  ramp->SetOutputMin(100.0f);
  ramp->SetOutputMax(200.0f);
  EXPECT_FLOAT_EQ(ramp->Evaluate(15.0f, 0, 0), 150.0f);  // (15-10)/10 = 0.5
  EXPECT_FLOAT_EQ(ramp->Evaluate(0.25f, 1, 0), 125.0f);  // normalised input
  EXPECT_FLOAT_EQ(ramp->Evaluate(0.25f, 1, 1), 0.25f);   // output mapping skipped
  // The settings accumulate from here on, so each expectation builds on the ones before it.
  ramp->SetOffsetX(0.5f);
  ramp->SetScaleX(0.5f);
  EXPECT_FLOAT_EQ(ramp->Evaluate(0.75f, 1, 1), 0.5f);  // (0.75-0.5)/0.5
  ramp->SetInvertX(true);
  // The inversion acts on the input after offset and scale; 0.5 is its own mirror, so the next
  // check uses another input.
  EXPECT_FLOAT_EQ(ramp->Evaluate(0.75f, 1, 1), 0.5f);  // 1 - 0.5
  ramp->SetInvertY(true);
  ramp->SetScaleY(4.0f);
  ramp->SetOffsetY(0.5f);
  // Input 0.6 becomes 0.2, inverted 0.8, which the linear curve returns; inverting the output
  // gives 0.2, then 4 x 0.2 + 0.5 = 1.3. Scaling before inverting would give a different number.
  EXPECT_FLOAT_EQ(ramp->Evaluate(0.6f, 1, 1), 4.0f * (1.0f - (1.0f - 0.2f)) + 0.5f);
  ramp->SetClampOutput(true);
  // The same 1.3 is cut to 1, which shows that clamping follows the scale and offset.
  EXPECT_FLOAT_EQ(ramp->Evaluate(0.6f, 1, 1), 1.0f);
  EXPECT_STREQ(ramp->GetCurveTypeName(), "QyRampLinear");
}

// Pins both results of Wrap, the wrapped parameter and the cycle count. In these cases mode 0
// holds the end value with count 0, mode 1 repeats, and 7 passes t through unchanged.
TEST_F(QyDefRampTest, WrapModesAndCycleCounts) {
  struct Case {
    std::uint32_t pre, post;
    bool invertX;
    float t, expected;
    std::int32_t cycles;
  };
  // A whole number above the range ends its cycle instead of starting the next: 2.0 gives 1.0 with
  // count 1, not 0.0 with count 2. Below the range, -0.3 gives 0.7 with count -1.
  const Case cases[] = {
      {0, 0, false, -0.3f, 0.0f, 0},
      {0, 1, false, 2.25f, 0.25f, 2},
      {0, 1, false, 2.0f, 1.0f, 1},
      {1, 0, false, -1.0f, 0.0f, -1},
      {1, 0, false, -0.3f, 0.7f, -1},
      {0, 0, false, 0.4f, 0.4f, 0},
      {0, 0, false, 3.0f, 1.0f, 0},
      {7, 7, false, -2.0f, -2.0f, 0},
      {7, 7, false, 2.0f, 2.0f, 0},
      // With InvertX, PostInf rules below the range and PreInf above it.
      {0, 1, true, -0.25f, 0.75f, -1},
      {1, 0, true, 1.5f, 0.5f, 1},
      {0, 1, true, 1.5f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    QyNodePtr held(new QyDefRampSinWave);
    // Wrap is reached through the base class; the sine ramp merely serves as a concrete object.
    auto* ramp = static_cast<QyDefRamp*>(held.Get());
    ramp->SetPreInf(c.pre);
    ramp->SetPostInf(c.post);
    ramp->SetInvertX(c.invertX);
    EXPECT_FLOAT_EQ(ramp->Wrap(c.t), c.expected) << c.t;
    EXPECT_EQ(ramp->GetCycleCount(), c.cycles) << c.t;
  }
}

// Inputs for which stepping by whole cycles would not finish or would overflow the counter must
// still return.
TEST_F(QyDefRampTest, WrapEndsOnHugeInfiniteAndNotANumberInputs) {
  QyNodePtr held(new QyDefRampSinWave);
  auto* ramp = static_cast<QyDefRamp*>(held.Get());
  ramp->SetPreInf(2);
  ramp->SetPostInf(1);
  const float inf = std::numeric_limits<float>::infinity();
  // Infinity takes the nearer end with count 0, although both sides are set to repeat.
  EXPECT_EQ(ramp->Wrap(inf), 1.0f);
  EXPECT_EQ(ramp->GetCycleCount(), 0);
  EXPECT_EQ(ramp->Wrap(-inf), 0.0f);
  EXPECT_EQ(ramp->GetCycleCount(), 0);
  // NaN never equals itself, so it needs isnan in place of an equality check.
  EXPECT_TRUE(std::isnan(ramp->Wrap(std::nanf(""))));
  EXPECT_EQ(ramp->GetCycleCount(), 0);
  // Far beyond 2^24, where stepping by 1 no longer changes t: the count saturates.
  EXPECT_EQ(ramp->Wrap(1.0e30f), 1.0f);
  EXPECT_EQ(ramp->GetCycleCount(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(ramp->Wrap(-1.0e30f), 0.0f);
  EXPECT_EQ(ramp->GetCycleCount(), std::numeric_limits<std::int32_t>::min());
  // Floats are 2 apart here, so the input is the whole number 16777218; it ends its cycle at 1
  // with count 16777217.
  EXPECT_EQ(ramp->Wrap(16777217.5f), 1.0f);  // rounds to 2^24 + 2 in float
  EXPECT_EQ(ramp->GetCycleCount(), 16777217);
}

// At frequency 1 the inputs 0, 0.25 and 0.75 meet the sine at 0, 1 and -1, which map to 0.5, 1 and
// 0.
TEST_F(QyDefRampTest, SineWaveValuesAndOffsetRepeat) {
  QyNodePtr held(new QyDefRampSinWave);
  auto* ramp = static_cast<QyDefRampSinWave*>(held.Get());
  EXPECT_FLOAT_EQ(ramp->Curve(0.0f), 0.5f);
  EXPECT_FLOAT_EQ(ramp->Curve(0.25f), 1.0f);
  // An absolute tolerance, because a relative comparison with zero would reject a tiny rounding
  // residue.
  EXPECT_NEAR(ramp->Curve(0.75f), 0.0f, 1e-6f);
  // A wave whose ends differ climbs by that difference per cycle in mode 2.
  ramp->SetFrequency(0.25f);
  ramp->SetPostInf(2);
  // Here the span is 1 - 0.5 = 0.5, so input 2.5 lies two cycles up and reads 1.0 above input 0.5.
  const float span = ramp->Curve(1.0f) - ramp->Curve(0.0f);
  EXPECT_NEAR(ramp->Curve(2.5f), ramp->Curve(0.5f) + 2.0f * span, 1e-5f);
}

TEST_F(QyDefRampTest, RandomCurveStepsInThousandths) {
  QyNodePtr held(new QyDefRampRandom);
  auto* ramp = static_cast<QyDefRampRandom*>(held.Get());
  EXPECT_STREQ(ramp->GetCurveTypeName(), "QyRampRamdom");
  for (int i = 0; i < 200; ++i) {
    const float c = ramp->Curve(0.0f);
    EXPECT_GE(c, 0.0f);
    EXPECT_LE(c, 0.999f);
    // Dividing by the step must give nearly a whole number; the tolerance absorbs float rounding.
    const float thousandths = c / 0.001f;
    EXPECT_NEAR(thousandths, std::round(thousandths), 1e-2f);
  }
}

TEST_F(QyDefRampTest, MultiPointLinearCurveAndRepeatWithOffset) {
  QyNodePtr held(new QyDefRampMultiPointLinear);
  auto* ramp = static_cast<QyDefRampMultiPointLinear*>(held.Get());
  EXPECT_EQ(ramp->Curve(0.5f), 0.0f);  // no points
  ramp->AddPoint(0.0f, 0.0f);
  EXPECT_EQ(ramp->Curve(0.5f), 0.0f);  // one point: its y
  ramp->AddPoint(1.0f, 2.0f);
  EXPECT_FLOAT_EQ(ramp->Curve(0.25f), 0.5f);
  ramp->SetPostInf(2);
  EXPECT_FLOAT_EQ(ramp->Curve(1.5f), 3.0f);  // 1 + (2 - 0) x 1
}

// The first ramp covers adding; the second covers removing, sorting and moving, each step starting
// from the state the last one left.
TEST_F(QyDefRampTest, PointEditing) {
  QyNodePtr held(new QyDefRampMultiPointLinear);
  auto* ramp = static_cast<QyDefRampMultiPointLinear*>(held.Get());
  EXPECT_EQ(ramp->AddPoint(1.5f, 0.0f), 0u);  // x outside 0..1
  ramp->AddPoint(0.5f, 0.0f);
  ramp->AddPoint(1.0f, 0.0f);
  EXPECT_EQ(ramp->AddPoint(0.5f, 3.0f), 3u);  // moved to the midpoint 0.75
  EXPECT_FLOAT_EQ(ramp->GetPoint(1).x, 0.75f);
  EXPECT_EQ(ramp->GetPoint(1).y, 3.0f);

  QyNodePtr held2(new QyDefRampMultiPointLinear);
  auto* other = static_cast<QyDefRampMultiPointLinear*>(held2.Get());
  other->AddPoint(0.1f, 0.0f);
  other->AddPoint(0.5f, 0.0f);
  other->AddPoint(0.9f, 0.0f);
  // The last point, 0.9, fills the gap, leaving 0.9 before 0.5 until the explicit sort.
  other->RemovePoint(0);
  EXPECT_FLOAT_EQ(other->GetPoint(0).x, 0.9f);
  EXPECT_FLOAT_EQ(other->GetPoint(1).x, 0.5f);
  other->RemovePoint(7);  // ignored
  EXPECT_EQ(other->GetPointCount(), 2u);
  EXPECT_TRUE(other->SortPoints());
  EXPECT_FLOAT_EQ(other->GetPoint(0).x, 0.5f);
  // A second sort finds nothing to exchange, so it reports false.
  EXPECT_FALSE(other->SortPoints());
  // The next point is at 0.9, so 0.95 would break the order.
  other->SetPointX(0, 0.95f);  // beyond the next point: ignored
  EXPECT_FLOAT_EQ(other->GetPoint(0).x, 0.5f);
  other->SetPointX(0, -3.0f);  // clamped to 0
  EXPECT_EQ(other->GetPoint(0).x, 0.0f);
  other->SetPoint(1, 1.0f, 5.0f, 1);
  EXPECT_EQ(other->GetPoint(1).x, 1.0f);
  EXPECT_EQ(other->GetPoint(1).y, 1.0f);  // clamped
  // From (1, 1) the point moves to (0.75, 0.5); the previous point at 0 does not block it.
  other->MovePoint(1, -0.25f, -0.5f, 0);
  EXPECT_FLOAT_EQ(other->GetPoint(1).x, 0.75f);
  EXPECT_FLOAT_EQ(other->GetPoint(1).y, 0.5f);
}

// Each refused list breaks one rule, so a failure points at the check concerned.
TEST_F(QyDefRampTest, LoadedPointsMustLieInRangeAscendAndFitTheCurve) {
  QyNodePtr held(new QyDefRampMultiPointBezier1D);
  auto* ramp = static_cast<QyDefRampMultiPointBezier1D*>(held.Get());
  const QyRampPoint unsorted[] = {{0.5f, 0.0f}, {0.2f, 1.0f}};
  const QyRampPoint outside[] = {{0.0f, 0.0f}, {1.5f, 1.0f}};
  const QyRampPoint nan[] = {{std::nanf(""), 0.0f}};
  QyRampPoint eleven[11];
  // These x values run from 0 to 1 in order, so only the count of 11 can cause the refusal.
  for (int i = 0; i < 11; ++i) eleven[i] = QyRampPoint{static_cast<float>(i) / 10.0f, 0.0f};
  EXPECT_FALSE(ramp->SetPoints(unsorted, 2));
  EXPECT_FALSE(ramp->SetPoints(outside, 2));
  EXPECT_FALSE(ramp->SetPoints(nan, 1));
  EXPECT_FALSE(ramp->SetPoints(eleven, 11));
  // The refused lists must leave no points behind.
  EXPECT_EQ(ramp->GetPointCount(), 0u);
  EXPECT_TRUE(ramp->SetPoints(eleven, 10));
  // Loading sizes the weights at once, before any evaluation.
  EXPECT_EQ(ramp->GetWeights().size(), 10u);
}

TEST_F(QyDefRampTest, Bezier1DHalfwayAndTenPointLimit) {
  QyNodePtr held(new QyDefRampMultiPointBezier1D);
  auto* ramp = static_cast<QyDefRampMultiPointBezier1D*>(held.Get());
  ramp->AddPoint(0.0f, 0.0f);
  ramp->AddPoint(0.8f, 0.0f);
  EXPECT_EQ(ramp->GetPoint(1).x, 1.0f);  // spread evenly
  // The 0.3 falls between 0 and 1, so the point becomes index 1 and is then spread to 0.5.
  ramp->AddPoint(0.3f, 1.0f);
  EXPECT_FLOAT_EQ(ramp->GetPoint(1).x, 0.5f);
  EXPECT_EQ(ramp->GetPoint(1).y, 1.0f);
  // The y values 0, 1, 0 are weighted 0.25, 0.5 and 0.25.
  EXPECT_FLOAT_EQ(ramp->Curve(0.5f), 0.5f);
  // Three points exist already, so seven of these are added and the last three are dropped.
  for (int i = 0; i < 10; ++i) ramp->AddPoint(0.5f, 0.0f);
  EXPECT_EQ(ramp->GetPointCount(), 10u);
  EXPECT_EQ(ramp->GetWeights().size(), 10u);
  const float y = ramp->GetPoint(3).y;
  ramp->MovePoint(3, 0.4f, 0.25f, 0);  // only y moves
  EXPECT_FLOAT_EQ(ramp->GetPoint(3).x, 3.0f / 9.0f);
  EXPECT_FLOAT_EQ(ramp->GetPoint(3).y, y + 0.25f);
}

TEST_F(QyDefRampTest, Bezier2DSampleCounts) {
  struct Case {
    int points;
    std::size_t samples;
  };
  // The first two pairs fit 10 n + 1, while 5 and 10 points give one sample more, so both sides of
  // that change are pinned.
  for (const Case c : {Case{1, 11}, Case{4, 41}, Case{5, 52}, Case{10, 102}}) {
    QyNodePtr held(new QyRampMultiPointBezier2D);
    auto* ramp = static_cast<QyRampMultiPointBezier2D*>(held.Get());
    for (int i = 0; i < c.points; ++i) ramp->AddPoint(static_cast<float>(i) / 10.0f, static_cast<float>(i));
    EXPECT_EQ(ramp->GetSamples().size(), c.samples) << c.points;
    // Weight rows must match the samples one to one.
    EXPECT_EQ(ramp->GetWeightRowCount(), c.samples) << c.points;
  }
}

TEST_F(QyDefRampTest, Bezier2DReadsTheSampledCurveByX) {
  QyNodePtr held(new QyRampMultiPointBezier2D);
  auto* ramp = static_cast<QyRampMultiPointBezier2D*>(held.Get());
  ramp->AddPoint(0.0f, 0.0f);
  ramp->AddPoint(1.0f, 1.0f);
  // A straight line: the samples lie on y = x.
  EXPECT_NEAR(ramp->Curve(0.35f), 0.35f, 1e-5f);
  EXPECT_EQ(ramp->Curve(1.0f), 1.0f);
  // The end point becomes (1, 3), so halfway along x the line reads 1.5; samples kept from before
  // the edit would give 0.5.
  ramp->SetPointY(1, 3.0f);  // samples follow the edit
  EXPECT_NEAR(ramp->Curve(0.5f), 1.5f, 1e-5f);
}

}  // namespace
