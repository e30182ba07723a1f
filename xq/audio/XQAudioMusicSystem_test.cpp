/*
 * Drives a music system of eight streams over a fake audio world whose streams record their gains.
 * The tests start cues with PlayCue, step time by calling Update and then read the results from
 * the cue, its layer controllers or the fake stream. Recording evaluators note when they are
 * released, which shows who holds them at each point. The last two tests cover the saved record of
 * the current music and a restored evaluator that no longer fits its cue.
 */
#include "xq/audio/XQAudioMusicSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AudioCueWorld.h"
#include "tests/support/MusicStateBuilder.h"
#include "tests/support/RecordingGainEvaluator.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioCueSaveState.h"
#include "xq/audio/XQAudioGainControllerDampened.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/audio/XQAudioStreamManager.h"
#include "xq/maths/XQMaths.h"

namespace {

// The members' order matters: the world is built before the music system and destroyed after it,
// so the fake audio manager is there for the system's whole life.
class XQAudioMusicSystemTest : public ::testing::Test {
 protected:
  // Updates in steps until the time is used up. The small margin keeps float rounding from adding
  // a step: 0.5 s in steps of 0.1 makes five updates.
  void Run(float seconds, float step = 0.05f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) music.Update(step);
  }
  // The cast is unchecked and the cue is not tested for null, so use it only for a cue that exists
  // and has layer controllers, here one of type 0.
  XQAudioGainControllerDampened* Controller(const char* name, std::int32_t layer) {
    return static_cast<XQAudioGainControllerDampened*>(music.FindCue(name)->GetGainController(layer));
  }
  AudioCueWorld world;
  XQAudioMusicSystem music{8};
};

TEST_F(XQAudioMusicSystemTest, SettingsOfTheTwoSystems) {
  XQAudioSpeechSystem speech;
  struct Row {
    XQAudioCueSystem* system;
    const char* name;
    std::int32_t streams;
    std::int32_t limit;
    std::int32_t category;
    float gain;
  };
  // Each system allows one cue fewer than its streams, 8 and 7 or 5 and 4, and starts its master
  // gain at its default.
  for (const Row& r : {Row{&music, "XQAudioMusicSystem", 8, 7, 1, 1.0f},
                       Row{&speech, "XQAudioSpeechSystem", 5, 4, 3, XQDecibelsToGain(3.0f)}}) {
    EXPECT_STREQ(r.system->GetSystemName(), r.name);
    EXPECT_EQ(r.system->GetStreamManager()->GetListSize(), r.streams) << r.name;
    EXPECT_EQ(r.system->GetCueLimit(), r.limit) << r.name;
    EXPECT_EQ(r.system->GetStreamCategory(), r.category) << r.name;
    EXPECT_FLOAT_EQ(r.system->GetDefaultGain(), r.gain) << r.name;
    EXPECT_FLOAT_EQ(r.system->GetMasterGain(), r.gain) << r.name;
  }
  EXPECT_NEAR(speech.GetDefaultGain(), 0.708f, 0.001f);
  EXPECT_EQ(music.GetStreamCount(), 8);
}

TEST_F(XQAudioMusicSystemTest, PreparesSilentStreamsUpToTheCueLimit) {
  // A master gain other than zero, so the silence checked below can only come from the
  // preparation.
  music.SetMasterGain(0.5f);
  music.PrepareCue("layered", "mus/layered", 3);
  FakeAudioStream* prepared = world.manager.Find("mus/layered");
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->gains[0], 0.0f);
  EXPECT_EQ(prepared->layers, 3);
  EXPECT_EQ(prepared->category, 1);
  // Seven cues reach the limit of a system with eight streams. The prepared stream is not a cue
  // and does not count towards it.
  for (int i = 0; i < 7; ++i) {
    const std::string name = "cue" + std::to_string(i);
    music.PlayCue(name.c_str(), name.c_str(), 5, PLAY_MODE_ONE_SHOT, 1, 0.0f, 1.0f);
  }
  EXPECT_EQ(music.GetPlayingCount(), 7);
  const int made = world.manager.created;
  music.PrepareCue("eighth", "mus/eighth", 1);
  // Refused before any stream is made, so the count stands still and the name is not in the stream
  // list.
  EXPECT_EQ(world.manager.created, made);
  EXPECT_EQ(music.GetStreamManager()->FindIndex("eighth"), -1);
}

TEST_F(XQAudioMusicSystemTest, LayerSettersReachTheLayerControllers) {
  music.PlayCue("track", "mus/track", 0, PLAY_MODE_LOOPING, 2, 0.0f, 1.0f);
  music.SetLayerMinimumGain("track", 1, 6.0f);
  // An attenuation of 6 dB is a gain of about 0.501.
  EXPECT_NEAR(Controller("track", 1)->GetMinimumGain(), 0.501f, 0.001f);
  // Cue names match whatever their case.
  music.SetLayerMaximumGain("TRACK", 0, 3.0f);
  EXPECT_FLOAT_EQ(Controller("track", 0)->GetMaximumGain(), XQDecibelsToGain(3.0f));
  music.SetLayerRiseRate("track", 0, 2.0f);
  music.SetLayerFallRate("track", 1, 0.1f);
  EXPECT_EQ(Controller("track", 0)->GetRiseRate(), 2.0f);
  EXPECT_EQ(Controller("track", 1)->GetFallRate(), 0.1f);
  music.SetLayerRiseRate("nothing", 0, 9.0f);  // no such cue: ignored
  // The system itself refuses layer 4, as a cue has at most four layers, numbered 0 to 3.
  EXPECT_EQ(QyFatalTextOf([&] { music.SetLayerRiseRate("track", 4, 1.0f); }),
            "Assert failure: (substream < XQAudioCue::MAX_SUBSTREAMS)");
  // Layer 2 passes the system's check, but this cue has only layers 0 and 1, so the cue's own
  // assertion answers.
  EXPECT_EQ(QyFatalTextOf([&] { music.SetLayerRiseRate("track", 2, 1.0f); }),
            "Assert failure: (substream < m_nSubstreams)");
  // Cues of other types have no controllers and ignore the requests.
  music.PlayCue("plain", "mus/plain", 2, PLAY_MODE_LOOPING, 1, 0.0f, 1.0f);
  music.SetLayerRiseRate("plain", 0, 9.0f);
  EXPECT_EQ(music.FindCue("plain")->GetGainController(0), nullptr);
}

TEST_F(XQAudioMusicSystemTest, EvaluatorsGoToTheNamedCueOrStraightBack) {
  std::vector<const RecordingGainEvaluator*> released;
  RecordingGainEvaluator lost(1, 1.0f, "", &released);
  music.AddGainEvaluator("nobody", 0, &lost);
  // With no cue to take it, the evaluator comes back within the call.
  EXPECT_EQ(released, (std::vector<const RecordingGainEvaluator*>{&lost}));

  music.PlayCue("track", "mus/track", 0, PLAY_MODE_LOOPING, 2, 0.0f, 1.0f);
  RecordingGainEvaluator near(1, 1.0f, "door", &released);
  RecordingGainEvaluator far(2, 0.3f, "", &released);
  music.AddGainEvaluator("track", 1, &near);
  music.AddGainEvaluator("track", 1, &far);
  EXPECT_EQ(music.FindCue("track")->GetEvaluator(1, 0), &near);
  EXPECT_EQ(music.FindCue("track")->GetEvaluator(1, 1), &far);
  // Matches the name given to the evaluator, not the cue's name.
  music.SetEvaluatorsEnabled("door", 0);
  EXPECT_EQ(near.GetEnabled(), 0);
  released.clear();
  music.StopCue("track", 1.0f);
  // No Update has run since StopCue, so both evaluators were released by the call itself and not
  // at the end of the one-second fade.
  EXPECT_EQ(released.size(), 2u);
}

TEST_F(XQAudioMusicSystemTest, LayerGainsRiseAndFallAtTheirRates) {
  music.PlayCue("track", "mus/track", 0, PLAY_MODE_LOOPING, 2, 0.0f, 1.0f);
  RecordingGainEvaluator evaluator(1, 1.0f);
  music.AddGainEvaluator("track", 0, &evaluator);
  music.Update(0.0f);  // the stream plays: fade in
  music.Update(0.01f);
  ASSERT_EQ(music.FindCue("track")->GetState(), XQ_AUDIO_CUE_PLAYING);
  Run(0.5f, 0.1f);
  // The gain climbs 0.8 per second over 0.51 s, one step of 0.01 and five of 0.1, which makes
  // 0.408.
  EXPECT_NEAR(Controller("track", 0)->GetGain(), 0.8f * 0.51f, 1e-4f);
  FakeAudioStream* stream = world.manager.Find("mus/track");
  EXPECT_NEAR(stream->gains[0], Controller("track", 0)->GetGain() * 0.99f, 1e-5f);
  // Layer 1 has no evaluator and stays at 0.001; the factor 0.99 applies to both layers.
  EXPECT_NEAR(stream->gains[1], 0.001f * 0.99f, 1e-6f);
  // Another second at 0.8 would pass 1.0, so the gain stops at the evaluator's 1.0 before the fall
  // begins.
  Run(1.0f, 0.1f);
  evaluator.SetGain(0.2f);
  Run(0.5f, 0.1f);
  // From 1.0 the gain loses 0.2 in half a second, 0.4 per second, and is still on its way down to
  // 0.2.
  EXPECT_NEAR(Controller("track", 0)->GetGain(), 0.8f, 1e-4f);
  // The evaluator is a local variable while the music system belongs to the fixture and outlives
  // it, so the cue must let go of it first.
  music.FindCue("track")->ClearEvaluators();
}

TEST_F(XQAudioMusicSystemTest, CurrentMusicIsTheLoopingCueAndItsRecord) {
  music.PlayCue("sting", "mus/sting", 5, PLAY_MODE_ONE_SHOT, 1, 0.0f, 1.0f);
  XQAudioCueSaveState state;
  unsigned char bytes[XQAudioMusicSystem::kMusicStateSize] = {};
  // A one-shot cue is playing, but only looping cues count as current music, so both forms answer
  // false.
  EXPECT_FALSE(music.GetCurrentMusicState(state));
  EXPECT_FALSE(music.GetCurrentMusicState(bytes));
  EXPECT_EQ(music.GetCurrentCue(), nullptr);

  music.PlayCue("theme", "mus/theme", 0, PLAY_MODE_LOOPING, 2, 0.0f, 1.0f);
  RecordingGainEvaluator evaluator(2, 0.75f, "door");
  evaluator.parameter1 = 3.0f;
  music.AddGainEvaluator("theme", 1, &evaluator);
  EXPECT_EQ(music.GetCurrentCue(), music.FindCue("theme"));
  ASSERT_TRUE(music.GetCurrentMusicState(bytes));
  // The expected record is built without the music system: layer 1, slot 0, type 2, gain 0.75,
  // enabled, parameter 1 of 3.0. All 1448 bytes are compared, unused slots included.
  const std::vector<std::uint8_t> expected =
      MusicStateBuilder("theme", 0).Evaluator(1, 0, 2, 0.75f, "door", 1, 3.0f).Bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + sizeof bytes), expected);
  music.FindCue("theme")->ClearEvaluators();
}

TEST_F(XQAudioMusicSystemTest, ARestoredEvaluatorOnALayerTheCueLacksIsRefused) {
  // A saved game names layer 2 of a cue that now has 2 layers.
  const auto state =
      XQAudioCueSaveState::Read(MusicStateBuilder("theme", 0).Evaluator(2, 0, 1, 0.5f).Bytes());
  ASSERT_TRUE(state.has_value());
  music.PlayCue("theme", "mus/theme", state->cueType, PLAY_MODE_LOOPING, 2, 0.0f, 1.0f);
  XQAudioCue* cue = music.FindCue("theme");
  EXPECT_GT(state->GetUsedLayerCount(), cue->GetNumSubstreams()) << "what the restore checks first";
  // Even unchecked, the cue refuses it and gives the evaluator back.
  std::vector<const RecordingGainEvaluator*> released;
  RecordingGainEvaluator restored(1, 0.5f, "", &released);
  // A reporter that simply returns lets the code behind the assertion run, which is what this part
  // tests. The previous one is put back before the checks.
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) {});
  cue->AddGainEvaluator(&restored, 2, 0);
  QySetFatalReporter(previous);
  // Released once and not stored, so the cue keeps no pointer to it.
  EXPECT_EQ(released.size(), 1u);
  EXPECT_EQ(cue->GetEvaluator(2, 0), nullptr);
}

}  // namespace
