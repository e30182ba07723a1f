/*
 * Tests how a timed effect splits its time steps, judged by the order of its hooks.
 * RecordingEffect writes each hook call into a list that the test owns, so one list can show two
 * effects in sequence. The tests cover a plain run, a target of zero, repeats, chaining and
 * rejected times. Some clear the list after the set-up steps so that only the update under test is
 * compared.
 */
#include "xq/graphics2d/XQTimedEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Calls = std::vector<std::string>;

// Records its hooks, the advances with their step in tenths.
class RecordingEffect : public XQTimedEffect {
 public:
  explicit RecordingEffect(const char* name, Calls* calls) : m_name(name), m_calls(calls) {}

 protected:
  void OnStart() override { Log("start"); }
  void Finish() override { Log("finish"); }
  void Advance(float seconds) override {
    // Rounded to whole tenths so that small float errors do not show in the text; lround takes
    // halves away from zero, so 0.25 s is logged as 3.
    Log("advance " + std::to_string(std::lround(seconds * 10.0f)));
    advanced += seconds;
  }
  void Apply() override { Log("apply"); }

 public:
  float advanced = 0.0f;

 private:
  void Log(const std::string& what) { m_calls->push_back(m_name + " " + what); }
  std::string m_name;
  Calls* m_calls;
};

TEST(XQTimedEffectTest, RunsToItsTargetTimeThenFinishesAndStops) {
  Calls calls;
  RecordingEffect effect("e", &calls);
  effect.SetTargetTime(1.0f);
  effect.Start();
  EXPECT_TRUE(effect.IsRunning());
  effect.Start();  // running: nothing
  effect.Update(0.5f);
  EXPECT_FLOAT_EQ(effect.GetElapsed(), 0.5f);
  // 0.5 + 0.7 passes the target of 1.0, so only 0.5 is advanced and, with nothing chained, the
  // other 0.2 is dropped.
  effect.Update(0.7f);
  EXPECT_FALSE(effect.IsRunning());
  EXPECT_EQ(effect.GetElapsed(), 0.0f);
  EXPECT_EQ(calls, (Calls{"e start", "e apply", "e advance 5", "e apply", "e advance 5", "e apply",
                          "e finish", "e apply"}));
  calls.clear();
  effect.Update(1.0f);  // stopped: nothing
  EXPECT_TRUE(calls.empty());
}

TEST(XQTimedEffectTest, TargetZeroFinishesAtTheFirstUpdateWithoutAdvancing) {
  Calls calls;
  RecordingEffect effect("e", &calls);
  // The target time is left at its default of 0, so even a step of 0 reaches the end; that step is
  // not above 0, so Advance is skipped.
  effect.Start();
  effect.Update(0.0f);
  EXPECT_FALSE(effect.IsRunning());
  EXPECT_EQ(calls, (Calls{"e start", "e apply", "e finish", "e apply"}));
}

TEST(XQTimedEffectTest, ARepeatRestartsAndAdvancesTheNewRunByTheOverrun) {
  Calls calls;
  RecordingEffect effect("e", &calls);
  effect.SetTargetTime(1.0f);
  effect.SetRepeat(true);
  effect.Start();
  effect.Update(0.9f);
  calls.clear();
  effect.Update(0.4f);  // 0.1 to the end, 0.3 into the next run
  EXPECT_TRUE(effect.IsRunning());
  EXPECT_NEAR(effect.GetElapsed(), 0.3f, 1e-5f);
  EXPECT_EQ(calls, (Calls{"e advance 1", "e apply", "e finish", "e apply", "e start", "e apply",
                          "e advance 3", "e apply"}));
}

TEST(XQTimedEffectTest, ChainedEffectsStartWhenItEndsAndTakeTheRemainder) {
  Calls calls;
  RecordingEffect first("a", &calls);
  RecordingEffect second("b", &calls);
  first.SetTargetTime(0.5f);
  second.SetTargetTime(2.0f);
  first.AddChained(&second);
  first.Start();
  calls.clear();
  // 0.5 s ends the first effect; the 0.25 s left over goes to the second, which logs it as 3.
  first.Update(0.75f);
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(second.IsRunning());
  EXPECT_FLOAT_EQ(second.GetElapsed(), 0.25f);
  EXPECT_EQ(calls, (Calls{"a advance 5", "a apply", "a finish", "a apply", "b start", "b apply",
                          "b advance 3", "b apply"}));
}

TEST(XQTimedEffectTest, BadTimesAreReportedAndTheUnsafeStepIsSkipped) {
  Calls calls;
  RecordingEffect effect("e", &calls);
  effect.SetTargetTime(-1.0f);
  EXPECT_EQ(QyFatalTextOf([&] { effect.Start(); }),
            "Target time for effect is negative; This is quite simply ridiculous.");
  EXPECT_FALSE(effect.IsRunning());
  effect.SetTargetTime(1.0f);
  effect.Start();
  EXPECT_EQ(QyFatalTextOf([&] { effect.Update(-0.1f); }), "Assert failure: (deltaTime>=0.0f)");
  EXPECT_EQ(QyFatalTextOf([&] { effect.Update(std::numeric_limits<float>::quiet_NaN()); }),
            "Assert failure: (deltaTime>=0.0f)");
  EXPECT_EQ(effect.GetElapsed(), 0.0f);

  // A repeat of 0.05 s or less with time left over: reported, and with a
  // reporter that returns the effect stops instead of looping.
  for (const float target : {0.05f, 0.0f}) {
    RecordingEffect quick("q", &calls);
    quick.SetTargetTime(target);
    quick.SetRepeat(true);
    quick.Start();
    // The restart comes before the limit check, so the effect is running again at elapsed 0 and
    // the next update can reach the same report.
    EXPECT_EQ(QyFatalTextOf([&] { quick.Update(1.0f); }), "Assert failure: (m_targetTime > 0.05f)") << target;
    // Static so that a lambda without captures can still change it; it outlives each pass of the
    // loop, hence the reset below.
    static int reports = 0;
    reports = 0;
    QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) { ++reports; });
    quick.Update(1.0f);
    QySetFatalReporter(previous);
    EXPECT_EQ(reports, 1) << target;
  }
  // Just above the limit it repeats.
  RecordingEffect repeating("r", &calls);
  repeating.SetTargetTime(0.06f);
  repeating.SetRepeat(true);
  repeating.Start();
  repeating.Update(1.0f);
  EXPECT_TRUE(repeating.IsRunning());
  // Sixteen runs of 0.06 s use 0.96 s and leave 0.04 s; the tolerance allows for rounding over the
  // repeated subtractions.
  EXPECT_NEAR(repeating.GetElapsed(), 0.04f, 1e-4f);
}

}  // namespace
