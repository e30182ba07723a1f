/*
 * Runs the audio system with speech, music and effect objects against the test world's audio
 * manager, whose counters show which frames reached it. Each test sets the subsystems it needs,
 * steps frames by hand and reads gains, states and counts back from the subsystems.
 */
#include "xq/audio/XQAudioSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/AudioCueWorld.h"
#include "tests/support/FakeAudioEffect.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioEffectManager.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/maths/XQMatrix4.h"

namespace {

class XQAudioSystemTest : public ::testing::Test {
 protected:
  XQAudioSystemTest() : audio(*world.platform.GetAudioSystem()) {
    listener.SetIdentity();
    listener.pos = XQVector3(1.0f, 2.0f, 3.0f);
  }
  // The subsystems are declared after `world` and so are destroyed before it. Clearing the
  // pointers here keeps the platform's audio system from holding pointers to destroyed objects.
  ~XQAudioSystemTest() override {
    audio.SetSpeechSystem(nullptr);
    audio.SetMusicSystem(nullptr);
    audio.SetEffectManager(nullptr);
  }
  void SetAll() {
    audio.SetSpeechSystem(&speech);
    audio.SetMusicSystem(&music);
    audio.SetEffectManager(&effects);
  }

  // Has to stay ahead of `audio`, which the constructor binds to an object reached through it.
  AudioCueWorld world;
  XQAudioSystem& audio;
  XQAudioSpeechSystem speech;
  XQAudioMusicSystem music{8};
  XQAudioEffectManager effects;
  XQMatrix4 listener;
};

TEST_F(XQAudioSystemTest, WithOnlyMusicTheManagerAndMusicRunAndNothingDucks) {
  audio.SetMusicSystem(&music);
  music.PlayCue("theme", "music/theme", 1, PLAY_MODE_LOOPING, 1, 0.0f, 1.0f);
  audio.Update(0.1f, listener);
  EXPECT_EQ(world.manager.updates, 1);
  EXPECT_EQ(world.manager.endUpdates, 1);
  EXPECT_FLOAT_EQ(world.manager.listener.pos.y, 2.0f);
  EXPECT_EQ(music.GetPlayingCount(), 1);
  EXPECT_FLOAT_EQ(music.GetDuckGain(), 1.0f);

  // Nothing set: the manager is left alone; without one it is asserted.
  audio.SetMusicSystem(nullptr);
  audio.Update(0.1f, listener);
  EXPECT_EQ(world.manager.updates, 1);
  audio.SetAudioManager(nullptr);
  // The assertion comes before the test for subsystems, so it fires although none is set at this
  // point.
  EXPECT_EQ(QyFatalTextOf([&] { audio.Update(0.1f, listener); }), "Assert failure: (m_audioManager)");
  audio.SetAudioManager(&world.manager);
}

TEST_F(XQAudioSystemTest, SpeechDucksMusicAndEffectsEveryFrameAndTheyRecoverAfter) {
  SetAll();
  world.manager.script = [](FakeAudioStream& s) { s.length = 0.5f; };
  speech.PrepareSpeech("line", "vo/line");
  speech.PlaySpeech("line", "vo/line", 0.0f, 0.0f);
  float lastMusic = 1.0f;
  int frames = 0;
  // The limit of 50 frames, 2.5 seconds in steps of 0.05, stops the loop if speech never ends; the
  // assertion after the loop then fails.
  while (speech.IsSpeaking() && frames < 50) {
    audio.Update(0.05f, listener);
    ++frames;
    if (!speech.IsSpeaking()) break;
    // Each frame of speech lowers both (down to the duck level).
    EXPECT_LE(music.GetDuckGain(), lastMusic);
    // Without this check the comparison above would also pass if the gain stayed at 1 and nothing
    // ducked.
    EXPECT_LT(music.GetDuckGain(), 1.0f);
    EXPECT_FLOAT_EQ(effects.GetDuckGain(), music.GetDuckGain());
    lastMusic = music.GetDuckGain();
  }
  ASSERT_FALSE(speech.IsSpeaking());
  // The frame that found speech over still ducked; the next one recovers.
  const float ducked = music.GetDuckGain();
  audio.Update(0.05f, listener);
  EXPECT_GT(music.GetDuckGain(), ducked);
  EXPECT_GT(effects.GetDuckGain(), ducked);
}

TEST_F(XQAudioSystemTest, FadesGoToEverySubsystemAndAZeroFadeTimeActsAtOnce) {
  SetAll();
  audio.SetFadeTime(0.0f);
  // No `Update` runs before the checks, so the gain has to change within this call.
  audio.FadeTo(0.2f);
  for (XQAudioSubsystem* system :
       {static_cast<XQAudioSubsystem*>(&speech), static_cast<XQAudioSubsystem*>(&music),
        static_cast<XQAudioSubsystem*>(&effects)}) {
    EXPECT_FLOAT_EQ(system->GetFadeToTime(), 0.0f);
    EXPECT_FLOAT_EQ(system->GetFadeGain(), 0.2f);
  }
  audio.FadeTo(1.0f);
  EXPECT_FLOAT_EQ(speech.GetFadeGain(), 1.0f);
  EXPECT_FLOAT_EQ(music.GetFadeGain(), 1.0f);
  EXPECT_FLOAT_EQ(effects.GetFadeGain(), 1.0f);
  // The audio system's own state stays.
  EXPECT_EQ(audio.GetState(), XQ_AUDIO_SUBSYSTEM_UP);

  audio.SetFadeTime(0.28f);
  audio.FadeDown();
  EXPECT_EQ(music.GetState(), XQ_AUDIO_SUBSYSTEM_FADING_DOWN);
  EXPECT_EQ(effects.GetState(), XQ_AUDIO_SUBSYSTEM_FADING_DOWN);
  EXPECT_FLOAT_EQ(music.GetFadeToTime(), 0.28f);
  EXPECT_EQ(audio.GetState(), XQ_AUDIO_SUBSYSTEM_UP);
}

TEST_F(XQAudioSystemTest, APausedSystemStopsEverythingAndSkipsItsUpdates) {
  SetAll();
  music.PlayCue("theme", "music/theme", 1, PLAY_MODE_LOOPING, 1, 0.0f, 1.0f);
  audio.Update(0.1f, listener);
  ASSERT_EQ(music.GetPlayingCount(), 1);
  audio.Pause();
  // No frame has run since `Pause`, so the cue must have left the playing state during that call.
  EXPECT_NE(music.GetPlayingCue(0)->GetState(), XQ_AUDIO_CUE_PLAYING);
  audio.Update(0.1f, listener);
  // Still the one update from before the pause.
  EXPECT_EQ(world.manager.updates, 1);
  audio.Resume();
  audio.Update(0.1f, listener);
  EXPECT_EQ(world.manager.updates, 2);

  // A paused subsystem is skipped: a finished effect stays in use.
  world.manager.hasEffect = [](const std::string&, const std::string&) { return true; };
  effects.AddSurfaceType("", 0);
  effects.CreatePool({"door"}, "global");
  auto* door = static_cast<FakeAudioEffect*>(effects.PlayEffect("door", 1, 0.0f, 0.0f, 0.0f, false));
  // The effect manager's own update is what takes a finished effect out of the count: it stays 1
  // through the paused frame and drops to 0 in the frame after `Resume`.
  door->Finish();
  effects.Pause();
  audio.Update(0.1f, listener);
  EXPECT_EQ(effects.CountPlayingEffects(), 1);
  effects.Resume();
  audio.Update(0.1f, listener);
  EXPECT_EQ(effects.CountPlayingEffects(), 0);
}

}  // namespace
