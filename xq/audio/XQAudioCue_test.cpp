/*
 * Steps a single cue by hand over a fake stream, with no cue system around it. Play takes it from
 * stopped to pre-play, and updates carry it through fade-in and playing; a stop, a stall or the
 * auto-stop time leads to fade-out and back to stopped. The other tests cover the layers, whose
 * slots hold borrowed gain evaluators that steer a gain controller for each layer. Misuse is
 * checked by its fatal error text, and a reporter that returns is swapped in where the behaviour
 * after the error matters.
 */
#include "xq/audio/XQAudioCue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/AudioCueWorld.h"
#include "tests/support/RecordingGainEvaluator.h"
#include "xq/audio/XQAudioCueSaveState.h"
#include "xq/audio/XQAudioEnvelopeEqualPowerCurve.h"
#include "xq/audio/XQAudioGainControllerDampened.h"
#include "xq/util/XQHashStr.h"

namespace {

// Steps of `dt` until the cue reaches `state` (at most `limit`); the steps taken.
int StepsUntil(XQAudioCue& cue, std::int32_t state, float dt, int limit = 1000) {
  // Gives 0 when the cue is already in the state and `limit` when it does not get there, so
  // callers check the count against a range to catch both.
  int steps = 0;
  while (cue.GetState() != state && steps < limit) {
    cue.Update(dt);
    ++steps;
  }
  return steps;
}

class XQAudioCueTest : public ::testing::Test {
 protected:
  // A cue keeps a pointer to its stream; as a member of the fixture this one outlives the cues
  // made inside the tests.
  FakeAudioStream stream{nullptr, "s", 1, 0.0f, 1};
  ScopedThrowingFatalReporter fatal;
};

TEST_F(XQAudioCueTest, CurvesAndControllersFollowTheType) {
  struct Case {
    std::int32_t type;
    float fadeIn;
    float fadeInDuration;
    float fadeOutDuration;
    bool controllers;
  };
  // Types 0 and 4 ignore the requested 2 s fade-in and take 0.01 s, while types 1 and 9 use what
  // they are given. A request of 0 becomes 0.01 s for type 6. Of these types, 4 has the short
  // fade-out and 0 has gain controllers.
  for (const Case& c : {Case{0, 2.0f, 0.01f, 1.0f, true}, Case{4, 2.0f, 0.01f, 0.01f, false},
                        Case{1, 2.0f, 2.0f, 1.0f, false}, Case{6, 0.0f, 0.01f, 1.0f, false},
                        Case{9, 0.5f, 0.5f, 1.0f, false}}) {
    XQAudioCue cue("c", "f", c.type, PLAY_MODE_LOOPING, 2, nullptr, c.fadeIn);
    EXPECT_FLOAT_EQ(cue.GetFadeInCurve()->GetCurveDuration(), c.fadeInDuration) << c.type;
    EXPECT_FLOAT_EQ(cue.GetFadeOutCurve()->GetCurveDuration(), c.fadeOutDuration) << c.type;
    EXPECT_EQ(cue.GetFadeInCurve()->GetMaximumGain(), 0.99f);
    EXPECT_EQ(cue.GetFadeOutCurve()->GetCurveType(), 1);
    EXPECT_EQ(cue.GetGainController(1) != nullptr, c.controllers) << c.type;
    EXPECT_EQ(cue.GetState(), XQ_AUDIO_CUE_STOPPED);
    EXPECT_FALSE(cue.IsActive());
  }
}

TEST_F(XQAudioCueTest, LayerCountsAreCheckedAtConstruction) {
  EXPECT_EQ(QyFatalTextOf([] { XQAudioCue cue("c", "mus/big", 0, 0, 5, nullptr, 0.0f); }),
            "MLC \"mus/big\" is said to have 5 layers, but the maximum allowed is 4.");
  // A count of 0 is raised to 1 without an error, so a cue has at least one layer.
  XQAudioCue none("c", "f", 0, 0, 0, nullptr, 0.0f);
  EXPECT_EQ(none.GetNumSubstreams(), 1);
  // This reporter returns, so the constructor runs on after the error and limits 9 layers to 4.
  // The earlier reporter is put back straight after, so that later errors are not swallowed.
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) {});
  XQAudioCue big("c", "f", 0, 0, 9, nullptr, 0.0f);
  QySetFatalReporter(previous);
  EXPECT_EQ(big.GetNumSubstreams(), 4);
  EXPECT_NE(big.GetGainController(3), nullptr);
}

TEST_F(XQAudioCueTest, PlaysThroughFadeInAndOut) {
  XQAudioCue cue("c", "f", 1, PLAY_MODE_ONE_SHOT, 1, &stream, 1.0f);
  EXPECT_EQ(stream.playMode, PLAY_MODE_ONE_SHOT);
  cue.SetVolume(0.5f);
  cue.SetCueGain(0.8f);
  cue.Play();
  EXPECT_EQ(cue.GetState(), XQ_AUDIO_CUE_PRE_PLAY);
  EXPECT_TRUE(cue.IsActive());
  cue.Update(0.5f);  // the stream starts: the fade-in starts 0.5 s in
  EXPECT_EQ(cue.GetState(), XQ_AUDIO_CUE_FADE_IN);
  // Half way through the 1 s fade-in: the sine of a quarter of pi times the 0.99 maximum, about
  // 0.70.
  EXPECT_FLOAT_EQ(cue.GetEnvelopeGain(), std::sin(0.7853982f) * 0.99f);
  cue.Update(0.5f);
  EXPECT_EQ(cue.GetState(), XQ_AUDIO_CUE_PLAYING);
  // The three factors multiply: envelope 0.99, volume 0.5 and cue gain 0.8 give 0.396, and the
  // stream's first layer receives that same value.
  EXPECT_FLOAT_EQ(cue.GetGain(), 0.99f * 0.5f * 0.8f);
  EXPECT_FLOAT_EQ(stream.gains[0], cue.GetGain());
  EXPECT_EQ(QyFatalTextOf([&] { cue.SetStream(nullptr); }),
            "You can't call SetStream when AudioCue is in the middle of playing a stream!");
  cue.Stop(0.0f);
  EXPECT_EQ(cue.GetState(), XQ_AUDIO_CUE_FADE_OUT);
  cue.Update(0.5f);
  // The fade-out follows the cosine from 1, without the 0.99 of the fade-in, so half way it is
  // about 0.707.
  EXPECT_FLOAT_EQ(cue.GetEnvelopeGain(), std::cos(0.7853982f));
  cue.Update(0.5f);
  EXPECT_EQ(cue.GetState(), XQ_AUDIO_CUE_STOPPED);
  EXPECT_EQ(stream.state, FakeAudioStream::kStopped);
  EXPECT_FALSE(cue.IsActive());
}

TEST_F(XQAudioCueTest, StallsOnlyWhilePastPrePlay) {
  stream.neverStarts = true;
  XQAudioCue waiting("c", "f", 5, PLAY_MODE_LOOPING, 1, &stream, 0.0f);
  waiting.Play();
  // These 10 s are twice the stall limit, yet the stall clock stays at 0 because the stream has
  // not started.
  for (int i = 0; i < 100; ++i) waiting.Update(0.1f);
  EXPECT_EQ(waiting.GetState(), XQ_AUDIO_CUE_PRE_PLAY);
  EXPECT_EQ(waiting.GetStallTime(), 0.0f);

  FakeAudioStream stuck(nullptr, "t", 1, 0.0f, 1);
  stuck.stalled = true;
  XQAudioCue cue("c", "f", 5, PLAY_MODE_LOOPING, 1, &stuck, 0.0f);
  cue.Play();
  // The first step leaves pre-play, and the second outlasts the 0.01 s fade-in.
  cue.Update(0.1f);
  cue.Update(0.1f);
  ASSERT_EQ(cue.GetState(), XQ_AUDIO_CUE_PLAYING);
  // 5 s without progress (0.1 s of it counted while fading in).
  const int steps = StepsUntil(cue, XQ_AUDIO_CUE_FADE_OUT, 0.1f);
  EXPECT_GE(steps, 49);
  EXPECT_LE(steps, 50);
}

TEST_F(XQAudioCueTest, AutoStopEndsALongLine) {
  stream.length = 10.0f;
  XQAudioCue cue("c", "f", 4, PLAY_MODE_ONE_SHOT, 1, &stream, 0.0f);
  cue.SetAutoStop(true);
  cue.SetAutoStopTime(3.0f);
  cue.Play();
  // Played more than 3 s: the check sees the time of the frames before.
  const int steps = StepsUntil(cue, XQ_AUDIO_CUE_FADE_OUT, 0.1f);
  // 30 steps only equal 3 s and the limit has to be passed, hence 31, or 32 with the late check.
  // Without the auto-stop the 10 s line would run on far beyond this range.
  EXPECT_GE(steps, 31);
  EXPECT_LE(steps, 32);
  EXPECT_EQ(stream.state, FakeAudioStream::kPlaying) << "the line goes on under the 0.01 s fade";
  cue.Update(0.1f);
  EXPECT_EQ(cue.GetState(), XQ_AUDIO_CUE_STOPPED);
}

TEST_F(XQAudioCueTest, EvaluatorsFillSlotsAndAreGivenBack) {
  std::vector<const RecordingGainEvaluator*> released;
  XQAudioCue cue("theme", "f", 0, PLAY_MODE_LOOPING, 2, &stream, 0.0f);
  // The test owns the evaluators and the cue borrows them. They are declared after the cue and so
  // destroyed before it, which means the cue must have given them back by then.
  std::vector<std::unique_ptr<RecordingGainEvaluator>> evaluators;
  evaluators.reserve(11);
  for (int kind = 0; kind < 11; ++kind) {
    evaluators.push_back(std::make_unique<RecordingGainEvaluator>(kind, 0.5f, "door", &released));
  }
  // Slot -1 takes the first free slot, so evaluator n lands in slot n and all ten slots of layer 1
  // are filled.
  for (int kind = 0; kind < 10; ++kind) cue.AddGainEvaluator(evaluators[kind].get(), 1, -1);
  EXPECT_EQ(cue.GetEvaluator(1, 9), evaluators[9].get());
  EXPECT_EQ(QyFatalTextOf([&] { cue.AddGainEvaluator(evaluators[10].get(), 1, -1); }),
            "Maximum number of evaluators reached in cue theme, layer 1");
  // One of a type the layer holds goes straight back.
  RecordingGainEvaluator twin(3, 0.5f, "", &released);
  cue.AddGainEvaluator(&twin, 1, -1);
  EXPECT_EQ(released.back(), &twin);
  // Evaluators are compared by type: the twin was sent back, but the one of type 3 in the layer
  // matches it. Layer 2 does not exist in this cue, so the answer there is false.
  EXPECT_TRUE(cue.HasEquivalentEvaluator(1, &twin));
  EXPECT_FALSE(cue.HasEquivalentEvaluator(2, &twin));
  // A named slot gives back the one it held.
  RecordingGainEvaluator replacement(20, 0.5f, "", &released);
  cue.AddGainEvaluator(&replacement, 1, 4);
  EXPECT_EQ(released.back(), evaluators[4].get());
  EXPECT_EQ(cue.GetEvaluator(1, 4), &replacement);
  // Layers outside the cue, and slots above 9, are refused and given back.
  RecordingGainEvaluator stray(30, 0.5f, "", &released);
  EXPECT_EQ(QyFatalTextOf([&] { cue.AddGainEvaluator(&stray, 2, -1); }),
            "Assert failure: (substream < m_nSubstreams)");
  EXPECT_EQ(QyFatalTextOf([&] { cue.AddGainEvaluator(&stray, -1, -1); }), "Assert failure: (substream >= 0)");
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) {});
  // Counted from here to show that each of the two refused evaluators is given back once.
  const std::size_t before = released.size();
  cue.AddGainEvaluator(&stray, 2, -1);
  cue.AddGainEvaluator(&stray, 0, 10);
  QySetFatalReporter(previous);
  EXPECT_EQ(released.size(), before + 2);
  EXPECT_EQ(cue.GetEvaluator(2, 0), nullptr);
  EXPECT_EQ(cue.GetEvaluator(0, 0), nullptr);

  cue.SetEvaluatorsEnabled("DOOR", 0);
  EXPECT_EQ(evaluators[0]->GetEnabled(), 0);
  EXPECT_EQ(replacement.GetEnabled(), 1);
  released.clear();
  cue.Stop(0.0f);  // given back at once, though still fading out
  // Nine of the first ten evaluators plus the replacement in slot 4; the twin and the stray were
  // not stored.
  EXPECT_EQ(released.size(), 10u);
  EXPECT_EQ(cue.GetEvaluator(1, 0), nullptr);
}

TEST_F(XQAudioCueTest, SaveStateNamesEachSlotLayerByLayer) {
  XQAudioCue cue("Theme", "f", 0, PLAY_MODE_LOOPING, 2, &stream, 0.0f);
  RecordingGainEvaluator a(2, 0.25f, "door");
  RecordingGainEvaluator b(5, 0.5f);
  cue.AddGainEvaluator(&a, 0, -1);
  cue.AddGainEvaluator(&b, 1, 3);
  XQAudioCueSaveState state;
  cue.GetSaveState(state);
  // The hash ignores case: the cue is called "Theme".
  EXPECT_EQ(state.nameHash, XQHashStr::Hash("theme"));
  EXPECT_EQ(state.cueType, 0);
  EXPECT_EQ(state.records[0][0].GetType(), 2);
  EXPECT_EQ(state.records[0][0].GetGain(), 0.25f);
  EXPECT_EQ(state.records[1][3].GetType(), 5);
  // Slots keep their positions: the evaluator in slot 3 is not moved down, and empty slots are
  // written as type -1 with gain 0, also for layers the cue does not have.
  EXPECT_EQ(state.records[1][0].GetType(), -1);
  EXPECT_EQ(state.records[1][0].GetGain(), 0.0f);
  EXPECT_EQ(state.records[3][9].GetType(), -1);
  EXPECT_EQ(state.GetUsedLayerCount(), 2);
  // The evaluators are destroyed before the cue, so they are taken out while they still exist.
  cue.ClearEvaluators();
}

TEST_F(XQAudioCueTest, LayersFollowTheirBestEvaluatorAtTheControllersRates) {
  XQAudioCue cue("c", "f", 0, PLAY_MODE_LOOPING, 2, &stream, 0.0f);
  RecordingGainEvaluator loud(1, 1.0f);
  RecordingGainEvaluator quiet(2, 0.25f);
  cue.AddGainEvaluator(&loud, 0, -1);
  cue.AddGainEvaluator(&quiet, 0, -1);
  cue.SetVolume(1.0f);
  cue.Play();
  // A step of no length gets past pre-play without using fade time, so the controllers have run
  // for 0.01 s plus 0.5 s when they are checked.
  cue.Update(0.0f);  // playing: fade-in
  cue.Update(0.01f);
  ASSERT_EQ(cue.GetState(), XQ_AUDIO_CUE_PLAYING);
  for (int i = 0; i < 5; ++i) cue.Update(0.1f);
  // The layer climbs at 0.8 per second towards the louder evaluator: 0.51 s gives 0.408. After one
  // more second it would pass 1.0 and is held there.
  EXPECT_NEAR(cue.GetGainController(0)->GetGain(), 0.8f * 0.51f, 1e-4f);
  EXPECT_NEAR(cue.GetGainController(1)->GetGain(), 0.001f, 1e-6f) << "no evaluator: the floor";
  EXPECT_NEAR(stream.gains[0], cue.GetGainController(0)->GetGain() * 0.99f, 1e-5f);
  EXPECT_GT(loud.evaluations, 5);
  for (int i = 0; i < 10; ++i) cue.Update(0.1f);
  EXPECT_FLOAT_EQ(cue.GetGainController(0)->GetGain(), 1.0f);
  // The quiet evaluator at 0.25 is now the best one, but 0.5 s at 0.4 per second brings the gain
  // down by just 0.2, so the rate is what is measured.
  loud.SetGain(0.0f);
  for (int i = 0; i < 5; ++i) cue.Update(0.1f);
  EXPECT_NEAR(cue.GetGainController(0)->GetGain(), 0.8f, 1e-4f) << "falls at 0.4/s";
  cue.ClearEvaluators();
}

}  // namespace
