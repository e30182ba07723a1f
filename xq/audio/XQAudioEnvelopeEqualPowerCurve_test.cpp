/*
 * Checks both curve shapes at their start, middle and end, the clamp at the minimum, and the
 * handling of a type that is neither shape.
 */
#include "xq/audio/XQAudioEnvelopeEqualPowerCurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQAudioEnvelopeEqualPowerCurveTest, RisingSineReachesTheMaximumAtTheEnd) {
  XQAudioEnvelopeEqualPowerCurve curve;
  curve.SetDuration(2.0f);
  curve.SetMaximumGain(0.99f);
  curve.Start(0.0f);
  EXPECT_FLOAT_EQ(curve.GetGain(), 0.0f);
  EXPECT_FALSE(curve.Advance(1.0f));
  // Half of the 2 s is an angle of pi/4, written here as 0.7853982.
  EXPECT_FLOAT_EQ(curve.GetGain(), std::sin(0.7853982f) * 0.99f);
  EXPECT_TRUE(curve.Advance(1.0f));
  EXPECT_EQ(curve.GetGain(), 0.99f);
  EXPECT_TRUE(curve.Advance(5.0f));
  EXPECT_EQ(curve.GetGain(), 0.99f);
  EXPECT_STREQ(curve.GetTypeName(), "eqp");
  EXPECT_EQ(curve.GetDuration(), -1.0f);
  EXPECT_EQ(curve.GetTime(), -1.0f);
}

TEST(XQAudioEnvelopeEqualPowerCurveTest, FallingCosineEndsAtTheMinimumAndStartSkipsIn) {
  XQAudioEnvelopeEqualPowerCurve curve;
  curve.SetCurveType(XQAudioEnvelopeEqualPowerCurve::CURVE_FALLING_COSINE);
  curve.SetMinimumGain(0.1f);
  curve.Start(0.5f);  // starts half way into its 1 s
  EXPECT_FLOAT_EQ(curve.GetGain(), std::cos(0.7853982f));
  // At 0.99 s the cosine is about 0.016, so the minimum of 0.1 takes over before the curve has
  // finished.
  curve.Advance(0.49f);
  EXPECT_FLOAT_EQ(curve.GetGain(), 0.1f) << "held at the minimum";
  EXPECT_TRUE(curve.Advance(0.01f));
  EXPECT_EQ(curve.GetGain(), 0.1f);
  auto copy = curve.Clone();
  EXPECT_EQ(copy->GetGain(), 0.1f);
  EXPECT_TRUE(copy->IsFinished());
}

TEST(XQAudioEnvelopeEqualPowerCurveTest, UnknownCurveTypeIsFatalAndKeepsTheValue) {
  XQAudioEnvelopeEqualPowerCurve curve;
  curve.Start(0.5f);
  const float before = curve.GetGain();
  curve.SetCurveType(2);
  EXPECT_EQ(QyFatalTextOf([&] { curve.Advance(0.1f); }), "Unknown curve type.");
  // Static, so that the lambda can count without a capture and still convert to a plain function
  // pointer.
  static int reports = 0;
  reports = 0;
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) { ++reports; });
  curve.Advance(0.1f);
  QySetFatalReporter(previous);
  EXPECT_EQ(reports, 1);
  // The time is now 0.7 s of 1 s, so no end gain replaces the kept value.
  EXPECT_EQ(curve.GetGain(), before);
}

}  // namespace
