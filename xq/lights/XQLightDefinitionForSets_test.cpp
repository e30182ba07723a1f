/*
 * Binds lights to hand-made records and checks three things: which values come from the record and
 * how they are converted, which setters have no effect, and how a copy fades. The records are
 * locals that outlive the lights' use of them, as the light keeps only a pointer.
 */
#include "xq/lights/XQLightDefinitionForSets.h"

#include <gtest/gtest.h>

#include <numbers>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

// The float fields all differ, so a getter that read the wrong one would show. Type 4 is a spot
// light and decay rate 1 is linear; only the priority varies between tests.
XQSetLight Record(std::int16_t priority) {
  XQSetLight r;
  r.type = 4;
  r.position = XQVector3(1.0f, 2.0f, 3.0f);
  r.angles[0] = 1.0f;
  r.angles[1] = 0.5f;
  r.angles[2] = -0.25f;
  r.colour = 0x44332211u;
  r.intensity = 0.8f;
  r.coneAngle = 0.7f;
  r.penumbra = 0.1f;
  r.spotParameter = 3.0f;
  r.range = 25.0f;
  r.priority = priority;
  r.decayRate = 1;
  return r;
}

TEST(XQLightDefinitionForSetsTest, TakesItsValuesFromTheRecord) {
  // 127 and 128 lie on either side of the limit for high priority.
  const XQSetLight low = Record(127);
  const XQSetLight high = Record(128);
  XQLightDefinitionForSets light;
  EXPECT_EQ(light.GetType(), XQLightDefinition::TYPE_AMBIENT);  // unbound
  light.Init(&low);
  EXPECT_EQ(light.GetType(), 4);
  EXPECT_EQ(light.GetPosition(), XQVector3(1.0f, 2.0f, 3.0f));
  // The x angle is turned back by pi and the y angle changes sign, while z is taken as stored.
  EXPECT_FLOAT_EQ(light.GetAngleX(), 1.0f - std::numbers::pi_v<float>);
  EXPECT_EQ(light.GetAngleY(), -0.5f);
  EXPECT_EQ(light.GetAngleZ(), -0.25f);
  const XQColour colour = light.GetColour();
  // The colour 0x44332211 is unpacked from its lowest byte upward.
  EXPECT_EQ(colour.r, 0x11);
  EXPECT_EQ(colour.g, 0x22);
  EXPECT_EQ(colour.b, 0x33);
  EXPECT_EQ(colour.a, 0x44);
  EXPECT_EQ(light.GetIntensity(), 0.8f);
  EXPECT_EQ(light.GetConeAngle(), 0.7f);
  EXPECT_EQ(light.GetPenumbra(), 0.1f);
  EXPECT_EQ(light.GetSpotParameter(), 3.0f);
  EXPECT_EQ(light.GetRange(), 25.0f);
  EXPECT_EQ(light.GetDecayRate(), 1);
  EXPECT_EQ(light.GetPriority(), 127);
  EXPECT_FALSE(light.IsHighPriority());
  EXPECT_EQ(light.GetFadeLevel(), 1.0f);
  EXPECT_EQ(light.GetEngineLight(), nullptr);

  // What the record holds does not change through the setters.
  light.SetType(1);
  light.SetRange(1.0f);
  light.SetConeAngle(0.0f);
  light.SetDecayRate(0);
  light.SetColour(XQColour(0, 0, 0, 0));
  EXPECT_EQ(light.GetType(), 4);
  EXPECT_EQ(light.GetRange(), 25.0f);
  EXPECT_EQ(light.GetConeAngle(), 0.7f);
  EXPECT_EQ(light.GetDecayRate(), 1);
  EXPECT_EQ(light.GetColour().r, 0x11);
  // The intensity does change through its setter, so the reset has something to undo.
  light.SetIntensity(0.1f);
  light.ResetIntensity();
  EXPECT_EQ(light.GetIntensity(), 0.8f);

  // Binding again replaces the earlier record, and the flag is worked out anew from priority 128.
  light.Init(&high);
  EXPECT_TRUE(light.IsHighPriority());
  EXPECT_TRUE(light.IsRecord(&high));
  EXPECT_FALSE(light.IsRecord(&low));
}

TEST(XQLightDefinitionForSetsTest, CopyStartsFadedOutAndFadesAtFourPerSecond) {
  const XQSetLight record = Record(200);
  XQLightDefinitionForSets scratch;
  scratch.Init(&record);
  // Intensity and position now differ from the record, so the checks below show that the copy
  // takes them from the other light.
  scratch.SetIntensity(0.3f);
  scratch.SetPosition(XQVector3(9.0f, 9.0f, 9.0f));

  XQLightDefinitionForSets kept;
  kept.CopyFromDefinition(scratch);
  EXPECT_TRUE(kept.IsSameRecord(scratch));
  EXPECT_EQ(kept.GetIntensity(), 0.3f);
  EXPECT_EQ(kept.GetPosition(), XQVector3(9.0f, 9.0f, 9.0f));
  EXPECT_TRUE(kept.IsHighPriority());
  // Init left the source at level 1; the copy starts at 0 all the same.
  EXPECT_EQ(kept.GetFadeLevel(), 0.0f);
  EXPECT_FALSE(kept.IsFadedIn());

  kept.Fade(0.1f, 1);
  // 0 + 4 x 0.1 = 0.4.
  EXPECT_FLOAT_EQ(kept.GetFadeLevel(), 0.4f);
  EXPECT_TRUE(kept.IsFadedIn());
  // 0.4 + 4 x 1 would be 4.4; the level stops at 1.
  kept.FadeIn(1.0f);
  EXPECT_EQ(kept.GetFadeLevel(), 1.0f);
  kept.Fade(0.2f, 0);
  // 1 - 4 x 0.2 = 0.2.
  EXPECT_FLOAT_EQ(kept.GetFadeLevel(), 0.2f);
  kept.FadeOut(5.0f);
  EXPECT_EQ(kept.GetFadeLevel(), 0.0f);

  // A fade level set outside [0, 1] fails the check of the next fade.
  ScopedThrowingFatalReporter reporter;
  kept.SetFadeLevel(-2.0f);
  // -2 + 4 x 0.1 = -1.6, which the upper clamp lets through to the assertion.
  EXPECT_EQ(QyFatalTextOf([&] { kept.FadeIn(0.1f); }), "Assert failure: (m_cf >= 0.0f)");
  kept.SetFadeLevel(3.0f);
  // 3 - 4 x 0.1 = 2.6, which the lower clamp lets through.
  EXPECT_EQ(QyFatalTextOf([&] { kept.FadeOut(0.1f); }), "Assert failure: (m_cf <= 1.0f)");
}

}  // namespace
