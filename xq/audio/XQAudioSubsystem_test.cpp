/*
 * Exercises the volume state machine through a subclass that records its hooks, stepping time by
 * hand so that gains can be compared with worked values. Many tests first drive the subsystem into
 * a state, clear the recorded calls, and then check the state, gain or hook order that one
 * operation produces. Gains are mostly read after an Update, since that is where the envelope's
 * value reaches the fade gain.
 */
#include "xq/audio/XQAudioSubsystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xq/maths/XQMaths.h"

namespace {

// Records the hooks and the StopAll calls; the fade times can be set.
class HookedSubsystem : public XQAudioSubsystem {
 public:
  using XQAudioSubsystem::SetFadeDownTime;
  // Hook names in call order, which shows that exit hooks come before entry hooks. Leaving the
  // fading-to-stop and stopped states is not recorded.
  std::vector<std::string> calls;

  void StopAll() override { calls.emplace_back("StopAll"); }
  void EnterUp() override { calls.emplace_back("EnterUp"); }
  void EnterFadingDown() override { calls.emplace_back("EnterFadingDown"); }
  void EnterDown() override { calls.emplace_back("EnterDown"); }
  void EnterFadingUp() override { calls.emplace_back("EnterFadingUp"); }
  void EnterFadingToStop() override { calls.emplace_back("EnterFadingToStop"); }
  void EnterStopped() override { calls.emplace_back("EnterStopped"); }
  void EnterFadingToLevel() override { calls.emplace_back("EnterFadingToLevel"); }
  void LeaveUp() override { calls.emplace_back("LeaveUp"); }
  void LeaveFadingDown() override { calls.emplace_back("LeaveFadingDown"); }
  // Forwards to the base, unlike the other hooks, because the base version does work: it sets the
  // fade gain to 1.
  void LeaveDown() override {
    calls.emplace_back("LeaveDown");
    XQAudioSubsystem::LeaveDown();
  }
  void LeaveFadingUp() override { calls.emplace_back("LeaveFadingUp"); }
  void LeaveFadingToLevel() override { calls.emplace_back("LeaveFadingToLevel"); }

  // The small margin keeps rounding in the summed steps from adding an extra one: 0.4 s at 0.1 s
  // makes four updates.
  void Run(float seconds, float step = 0.1f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) Update(step);
  }
};

TEST(XQAudioSubsystemTest, StartsUpAtFullGain) {
  HookedSubsystem s;
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_UP);
  // After an Update the gain comes from the envelope and not from the member's initial value, so
  // this also checks the resting fade.
  s.Update(0.1f);
  EXPECT_FLOAT_EQ(s.GetFadeGain(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetMasterGain(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetDefaultGain(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetDuckGain(), 1.0f);
  EXPECT_FLOAT_EQ(s.GetFadeToTime(), 1.0f);
}

TEST(XQAudioSubsystemTest, FadeDownThenUpRunsTheEnvelopeAndTheHooks) {
  HookedSubsystem s;
  s.FadeDown();
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_FADING_DOWN);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"LeaveUp", "EnterFadingDown"}));
  // Half of the 0.6 s fade down, hence a gain of 0.5.
  s.Update(0.3f);
  EXPECT_NEAR(s.GetFadeGain(), 0.5f, 1e-5f);
  // Brings the total to 0.7 s, past the end of the fade.
  s.Run(0.4f);
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_DOWN);
  // Down reads full gain: the subsystem's own sounds are paused instead.
  EXPECT_FLOAT_EQ(s.GetFadeGain(), 1.0f);
  s.calls.clear();
  s.FadeUp();
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_FADING_UP);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"LeaveDown", "EnterFadingUp"}));
  s.Run(0.7f);
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_UP);
  EXPECT_FLOAT_EQ(s.GetFadeGain(), 1.0f);
}

TEST(XQAudioSubsystemTest, FadeDownWithoutTimeGoesStraightDown) {
  HookedSubsystem s;
  s.SetFadeDownTime(0.0f);
  s.FadeDown();
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_DOWN);
  // Without a fade time the fading state is skipped entirely, so its hooks must not appear.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"LeaveUp", "EnterDown"}));
  s.Update(0.1f);
  EXPECT_FLOAT_EQ(s.GetFadeGain(), 1.0f);
  // From down, FadeUp fades 1 to 1 over 0.5 s and ends up.
  s.FadeUp();
  s.Update(0.25f);
  EXPECT_FLOAT_EQ(s.GetFadeGain(), 1.0f);
  s.Run(0.4f);
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_UP);
}

TEST(XQAudioSubsystemTest, AFadeToHeldByFadeDownGoesOnAfterFadeUp) {
  HookedSubsystem s;
  s.FadeTo(0.0f);  // 1 s from 1 to 0
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL);
  // Four steps of the 1 s fade leave the gain at 0.6 with 0.6 s to go; FadeDown then holds both.
  s.Run(0.4f);
  const float held = s.GetFadeGain();
  EXPECT_NEAR(held, 0.6f, 1e-4f);
  s.FadeDown();
  EXPECT_TRUE(s.IsFadePending());
  s.Run(0.7f);
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_DOWN);
  s.FadeUp();
  // Fades from 1, the gain read while down, to the held 0.6 in 0.5 s. The resumed fade starts at
  // its own time 0, so the gain has not yet moved below the held level.
  s.Run(0.6f);
  // Fading up ended at the held level and the FadeTo resumed for its 0.6 s.
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_FADING_TO_LEVEL);
  EXPECT_FALSE(s.IsFadePending());
  EXPECT_NEAR(s.GetFadeGain(), held, 1e-4f);
  // Half of the remaining 0.6 s takes the gain from 0.6 to 0.3.
  s.Update(0.3f);
  EXPECT_NEAR(s.GetFadeGain(), 0.3f, 1e-4f);
  s.Run(0.4f);
  // The state is up although the gain is 0, because up only means that no fade is running.
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_UP);
  EXPECT_NEAR(s.GetFadeGain(), 0.0f, 1e-5f);
}

TEST(XQAudioSubsystemTest, FadeToWithoutTimeIsImmediateInAnyState) {
  HookedSubsystem s;
  s.SetFadeToTime(0.0f);
  s.FadeTo(0.3f);
  // Read before any Update, so FadeTo itself must have set the gain. The check after the Update
  // shows that the envelope was rewritten too; otherwise it would bring back 1.
  EXPECT_FLOAT_EQ(s.GetFadeGain(), 0.3f);
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_UP);
  s.Update(0.1f);
  EXPECT_FLOAT_EQ(s.GetFadeGain(), 0.3f);
  EXPECT_TRUE(s.calls.empty());
  // With a time, FadeTo is ignored while fading down.
  s.SetFadeToTime(1.0f);
  s.FadeDown();
  s.FadeTo(1.0f);
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_FADING_DOWN);
}

TEST(XQAudioSubsystemTest, OperationsOutsideTheirStatesAreIgnored) {
  struct Case {
    std::int32_t state;  // reached by the setup
    void (XQAudioSubsystem::*operation)();
    std::int32_t after;
  };
  // Up needs no step, as a new subsystem starts there. Stopped takes 0.8 s of updates, more than
  // the 0.6 s fade down.
  auto reach = [](HookedSubsystem& s, std::int32_t state) {
    if (state == XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP) s.FadeDownAndStop();
    if (state == XQ_AUDIO_SUBSYSTEM_STOPPED) {
      s.FadeDownAndStop();
      s.Run(0.8f);
    }
  };
  // The third case is the contrast: FadeDown is accepted from stopped, while the other three
  // operations must leave the state alone.
  for (const Case& c :
       {Case{XQ_AUDIO_SUBSYSTEM_UP, &XQAudioSubsystem::FadeUp, XQ_AUDIO_SUBSYSTEM_UP},
        Case{XQ_AUDIO_SUBSYSTEM_STOPPED, &XQAudioSubsystem::FadeDownAndStop, XQ_AUDIO_SUBSYSTEM_STOPPED},
        Case{XQ_AUDIO_SUBSYSTEM_STOPPED, &XQAudioSubsystem::FadeDown, XQ_AUDIO_SUBSYSTEM_FADING_DOWN},
        Case{XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP, &XQAudioSubsystem::FadeUp,
             XQ_AUDIO_SUBSYSTEM_FADING_TO_STOP}}) {
    HookedSubsystem s;
    reach(s, c.state);
    ASSERT_EQ(s.GetState(), c.state);
    (s.*c.operation)();
    EXPECT_EQ(s.GetState(), c.after) << c.state;
  }
}

TEST(XQAudioSubsystemTest, PauseKeepsTheStateAndResumeRestoresIt) {
  HookedSubsystem s;
  s.SetFadeDownTime(0.0f);
  s.FadeDown();
  s.calls.clear();
  s.Pause();
  EXPECT_TRUE(s.IsPaused());
  EXPECT_EQ(s.GetSavedState(), XQ_AUDIO_SUBSYSTEM_DOWN);
  // Sounds stop before the exit hook runs, and the paused state adds no entry hook. Resuming
  // likewise gives an entry hook alone.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"StopAll", "LeaveDown"}));
  s.Update(0.1f);  // nothing moves while paused
  EXPECT_TRUE(s.IsPaused());
  s.calls.clear();
  s.Resume();
  EXPECT_EQ(s.GetState(), XQ_AUDIO_SUBSYSTEM_DOWN);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"EnterDown"}));
  // Pausing twice keeps the paused state as the one to resume.
  s.Pause();
  s.Pause();
  EXPECT_EQ(s.GetSavedState(), XQ_AUDIO_SUBSYSTEM_PAUSED);
  s.Resume();
  EXPECT_TRUE(s.IsPaused());
}

TEST(XQAudioSubsystemTest, DuckFallsQuicklyToItsFloorAndRecoversSlowly) {
  HookedSubsystem s;
  const float floor = XQDecibelsToGain(4.5f);
  EXPECT_NEAR(floor, 0.596f, 0.001f);
  s.SetDuckRequest(true);
  s.Update(0.1f);
  // At four times the drop per second, 0.1 s covers 0.4 of the way from 1 to the floor, about
  // 0.162.
  EXPECT_NEAR(s.GetDuckGain(), 1.0f - 0.4f * (1.0f - floor), 1e-6f);
  EXPECT_NEAR(1.0f - s.GetDuckGain(), 0.162f, 0.001f);
  // Each Update clears the request, so it is renewed every turn. The total of 0.6 s is well past
  // the 0.25 s needed, which tests the clamp at the floor.
  for (int i = 0; i < 5; ++i) {
    s.SetDuckRequest(true);
    s.Update(0.1f);
  }
  EXPECT_FLOAT_EQ(s.GetDuckGain(), floor);
  s.SetMasterGain(0.5f);
  // The fade gain is 1 here, so only the master and duck gains show.
  EXPECT_FLOAT_EQ(s.GetAppliedGain(), floor * 0.5f);
  // The request lasts one frame: the next one recovers over 1.5 s.
  s.Update(0.75f);
  EXPECT_NEAR(s.GetDuckGain(), floor + 0.5f * (1.0f - floor), 1e-5f);
  // Only 0.75 s of recovery was left, so this longer step checks the clamp at 1.
  s.Update(1.0f);
  EXPECT_FLOAT_EQ(s.GetDuckGain(), 1.0f);
}

}  // namespace
