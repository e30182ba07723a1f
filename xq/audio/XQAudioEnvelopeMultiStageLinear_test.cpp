/*
 * Runs envelopes over small hand-made point lists and compares the gain after each step with
 * values worked out by hand. Further tests cover the sharing and deletion of definitions, refused
 * counts and indexes, and the written arrays.
 */
#include "xq/audio/XQAudioEnvelopeMultiStageLinear.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioEnvelopeMultiStageLinearDefinition.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

// The result has no reference yet. The envelope it is passed to takes the first one and later
// deletes it, so the tests never do.
XQAudioEnvelopeMultiStageLinearDefinition* Points(const std::vector<XQAudioEnvelopeControlPoint>& points) {
  auto* definition = new XQAudioEnvelopeMultiStageLinearDefinition(static_cast<std::int32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    definition->GetControlPoint(static_cast<std::int32_t>(i)) = points[i];
  return definition;
}

TEST(XQAudioEnvelopeMultiStageLinearTest, RunsSegmentBySegment) {
  XQAudioEnvelopeMultiStageLinear envelope;
  envelope.SetDefinition(Points({{0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 0.0f}}));
  envelope.Start(0.0f);
  EXPECT_EQ(envelope.GetGain(), 0.0f);
  EXPECT_FLOAT_EQ(envelope.GetDuration(), 3.0f);
  // The first segment climbs by 1 per second, so half a second gives 0.5.
  envelope.Advance(0.5f);
  EXPECT_FLOAT_EQ(envelope.GetGain(), 0.5f);
  envelope.Advance(1.0f);  // into the second segment, 0.5 s in
  // The second segment falls by 0.5 per second from gain 1: 1 - 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(envelope.GetGain(), 0.75f);
  EXPECT_FALSE(envelope.IsFinished());
  // This step stays inside the second segment, so the gain is simply lowered by 0.5 * 1.0.
  envelope.Advance(1.0f);
  EXPECT_FLOAT_EQ(envelope.GetGain(), 0.25f);
  envelope.Advance(0.5f);  // exactly on the last point: its gain, not a step back
  EXPECT_FLOAT_EQ(envelope.GetGain(), 0.0f);
  // The time equals the last point's, and finishing takes a time beyond it.
  EXPECT_FALSE(envelope.IsFinished());
  EXPECT_TRUE(envelope.Advance(1.0f));
  EXPECT_EQ(envelope.GetGain(), 0.0f);
  EXPECT_FLOAT_EQ(envelope.GetTime(), 4.0f);
  EXPECT_STREQ(envelope.GetTypeName(), "msl");
  EXPECT_EQ(envelope.GetUserValue(), 0);
}

TEST(XQAudioEnvelopeMultiStageLinearTest, AStepEndingOnTheEndPointReadsItsGain) {
  // 0.1 s steps over a 0.5 s fade land on its end exactly.
  XQAudioEnvelopeMultiStageLinear envelope;
  envelope.SetDefinition(Points({{0.0f, 1.0f}, {0.5f, 0.6f}}));
  envelope.Start(0.0f);
  float previous = 1.0f;
  // Five steps reach 0.5 s; the sixth goes past it and finishes the envelope.
  for (int i = 0; i < 6; ++i) {
    envelope.Advance(0.1f);
    // The small tolerance allows for rounding between the gain summed step by step and the one
    // rebuilt at the end point.
    EXPECT_LE(envelope.GetGain(), previous + 1e-6f) << "never back up, step " << i;
    previous = envelope.GetGain();
  }
  EXPECT_TRUE(envelope.IsFinished());
  EXPECT_FLOAT_EQ(envelope.GetGain(), 0.6f);
}

TEST(XQAudioEnvelopeMultiStageLinearTest, SegmentsOfEqualTimesJump) {
  // A step in the middle: the gain jumps to the step's end.
  XQAudioEnvelopeMultiStageLinear step;
  step.SetDefinition(Points({{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.2f}, {2.0f, 0.2f}}));
  step.Start(0.0f);
  step.Advance(1.0f);
  EXPECT_FLOAT_EQ(step.GetGain(), 1.0f);
  // At 1.25 s the search stops at point 3, so the segment used runs from point 2 to point 3 and
  // the one without length is passed over.
  step.Advance(0.25f);
  EXPECT_FLOAT_EQ(step.GetGain(), 0.2f);
  // A last segment of no length: the envelope runs to its time, then
  // finishes on the last gain.
  XQAudioEnvelopeMultiStageLinear end;
  end.SetDefinition(Points({{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 0.5f}, {2.0f, 0.0f}}));
  end.Start(0.0f);
  EXPECT_FALSE(end.Advance(1.5f));
  // At exactly 2 s the search stops at point 2, the first of the two with that time, so the
  // envelope still runs, at gain 0.5.
  EXPECT_FALSE(end.Advance(0.5f));
  EXPECT_TRUE(end.Advance(0.1f));
  EXPECT_EQ(end.GetGain(), 0.0f);
  // Two points at time 0: no division by zero, the slope uses 0.0001 s.
  XQAudioEnvelopeMultiStageLinear instant;
  instant.SetDefinition(Points({{0.0f, 0.0f}, {0.0f, 1.0f}}));
  instant.Start(0.0f);
  // Both points are already behind 0.1 s, so the first step finishes on the last gain.
  EXPECT_TRUE(instant.Advance(0.1f));
  EXPECT_EQ(instant.GetGain(), 1.0f);
}

TEST(XQAudioEnvelopeMultiStageLinearTest, ClonesShareTheCountedDefinition) {
  auto* definition = Points({{0.0f, 0.0f}, {1.0f, 1.0f}});
  auto first = std::make_unique<XQAudioEnvelopeMultiStageLinear>();
  first->SetDefinition(definition);
  // Setting the same definition again changes nothing, so the count stays at 1.
  first->SetDefinition(definition);
  EXPECT_EQ(definition->GetReferenceCount(), 1);
  first->Start(0.0f);
  first->Advance(0.25f);
  std::unique_ptr<XQAudioEnvelope> copy = first->Clone();
  EXPECT_EQ(definition->GetReferenceCount(), 2);
  EXPECT_FLOAT_EQ(copy->GetGain(), 0.25f);
  first.reset();
  EXPECT_EQ(definition->GetReferenceCount(), 1);
  // No Start is needed: the copy took over the slope of 1 per second and goes from 0.25 to 0.5.
  copy->Advance(0.25f);
  EXPECT_FLOAT_EQ(copy->GetGain(), 0.5f);
  // The last reference deletes the definition (the sanitizer sees a leak or
  // a double free otherwise).
}

TEST(XQAudioEnvelopeMultiStageLinearTest, DefinitionRefusesCountsAndIndexesOutsideItsRange) {
  // The counts 1 and 16 lie just outside the allowed range on either side.
  EXPECT_EQ(QyFatalTextOf([] { XQAudioEnvelopeMultiStageLinearDefinition d(1); }),
            "Assert failure: (nControlPoints >= 2)");
  EXPECT_EQ(QyFatalTextOf([] { XQAudioEnvelopeMultiStageLinearDefinition d(16); }),
            "Assert failure: (nControlPoints <= 15)");
  XQAudioEnvelopeMultiStageLinearDefinition d(15);
  EXPECT_EQ(d.GetNumControlPoints(), 15);
  EXPECT_EQ(d.GetControlPoint(14).time, 0.0f);
  EXPECT_EQ(QyFatalTextOf([&] { d.GetControlPoint(15); }), "Assert failure: (i < m_nControlPoints)");
  EXPECT_EQ(QyFatalTextOf([&] { d.GetControlPoint(-1); }), "Assert failure: (i >= 0)");
  // No envelope has taken a reference to this local definition, so there is none to release.
  EXPECT_EQ(QyFatalTextOf([&] { d.Release(); }), "Assert failure: (m_referenceCount > 0)");
  // With a reporter that returns, nothing is written past the points.
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) {});
  // Index 40 is refused and the write lands in the scratch point.
  d.GetControlPoint(40).gain = 3.0f;
  XQAudioEnvelopeMultiStageLinearDefinition small(1);
  // Put back before the test ends, so that later tests report fatal errors as before.
  QySetFatalReporter(previous);
  EXPECT_EQ(small.GetNumControlPoints(), 2);
}

TEST(XQAudioEnvelopeMultiStageLinearTest, WritesItsPointsAsTwoFloatArrays) {
  XQAudioEnvelopeMultiStageLinear envelope;
  envelope.SetDefinition(Points({{0.0f, 0.25f}, {0.5f, 1.0f}, {2.0f, 0.0f}}));
  XQNamedDataStore store;
  envelope.WriteDefinition("env", &store);
  const XQNamedDataValue* times = store.GetVar("env", "control_points_time", XQ_NDT_FLOAT);
  const XQNamedDataValue* values = store.GetVar("env", "control_points_value", XQ_NDT_FLOAT);
  // The fatal form of the check stops the test before a null pointer is read.
  ASSERT_NE(times, nullptr);
  ASSERT_NE(values, nullptr);
  ASSERT_EQ(times->GetNumElements(), 3);
  // Time and gain differ at every index checked, so swapped arrays would fail.
  EXPECT_EQ(times->GetFloat(1), 0.5f);
  EXPECT_EQ(times->GetFloat(2), 2.0f);
  EXPECT_EQ(values->GetFloat(0), 0.25f);
  EXPECT_EQ(values->GetFloat(2), 0.0f);
}

}  // namespace
