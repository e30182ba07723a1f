#include "xq/audio/XQAudioSpeechSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/AudioCueWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioStreamManager.h"

namespace {

class XQAudioSpeechSystemTest : public ::testing::Test {
 protected:
  // Steps of 0.1 s until no line plays (at most `limit`); the steps taken.
  int StepsUntilSilent(int limit = 200) {
    int steps = 0;
    while (speech.IsSpeaking() && steps < limit) {
      speech.Update(0.1f);
      ++steps;
    }
    return steps;
  }
  AudioCueWorld world;
  XQAudioSpeechSystem speech;
};

TEST_F(XQAudioSpeechSystemTest, LinesPlayWholeOrUpToTheirDuration) {
  struct Case {
    float duration;
    int minSteps;
    int maxSteps;
  };
  // A 4 s line: whole, it ends with the stream (then a 0.01 s fade); cut at
  // 2.5 s, it fades out once it has played longer.
  for (const Case& c : {Case{0.0f, 41, 44}, Case{2.5f, 26, 29}}) {
    world.manager.script = [](FakeAudioStream& s) { s.length = 4.0f; };
    speech.PrepareSpeech("line", "vo/line");
    speech.PlaySpeech("line", "vo/line", 0.5f, c.duration);
    ASSERT_TRUE(speech.IsSpeaking());
    XQAudioCue* cue = speech.FindPlayingCue("line");
    EXPECT_EQ(cue->GetType(), 4);
    EXPECT_EQ(cue->GetPlayMode(), PLAY_MODE_ONE_SHOT);
    FakeAudioStream* stream = world.manager.Find("vo/line");
    EXPECT_EQ(stream->category, 3);
    const int steps = StepsUntilSilent();
    EXPECT_GE(steps, c.minSteps) << c.duration;
    EXPECT_LE(steps, c.maxSteps) << c.duration;
    EXPECT_EQ(stream->parameterA, 0.5f);
  }
}

TEST_F(XQAudioSpeechSystemTest, ADuplicateOrAFifthLineIsDroppedAndItsPreparationReleased) {
  speech.PrepareSpeech("a", "vo/a");
  speech.PlaySpeech("a", "vo/a", 0.0f, 0.0f);
  speech.PrepareSpeech("a", "vo/a");  // prepared for the second request
  XQAudioStreamManager* manager = speech.GetStreamManager();
  const std::int32_t index = manager->FindIndex("a");
  EXPECT_EQ(manager->GetEntry(index).referenceCount, 2);
  speech.PlaySpeech("A", "vo/a", 0.0f, 0.0f);
  EXPECT_EQ(speech.GetPlayingCount(), 1);
  EXPECT_EQ(manager->GetEntry(index).referenceCount, 1);
  for (const char* name : {"b", "c", "d"}) speech.PlaySpeech(name, name, 0.0f, 0.0f);
  EXPECT_EQ(speech.GetPlayingCount(), 4);
  const int made = world.manager.created;
  speech.PrepareSpeech("e", "vo/e");  // at the limit: nothing
  speech.PlaySpeech("e", "vo/e", 0.0f, 0.0f);
  EXPECT_EQ(speech.GetPlayingCount(), 4);
  EXPECT_EQ(world.manager.created, made);
}

// A line said again while it plays, with no preparation of its own to
// undo, leaves the playing line its stream: the line still ends and gives
// its stream back.
TEST_F(XQAudioSpeechSystemTest, ALineSaidAgainWhileItPlaysUnpreparedLeavesThePlayingLineItsStream) {
  world.manager.script = [](FakeAudioStream& s) { s.length = 1.0f; };
  speech.PlaySpeech("a", "vo/a", 0.0f, 0.0f);
  XQAudioStreamManager* manager = speech.GetStreamManager();
  const std::int32_t index = manager->FindIndex("a");
  ASSERT_GE(index, 0);
  EXPECT_EQ(manager->GetEntry(index).referenceCount, 1);
  speech.PlaySpeech("a", "vo/a", 0.0f, 0.0f);
  EXPECT_EQ(speech.GetPlayingCount(), 1);
  EXPECT_EQ(manager->GetEntry(index).referenceCount, 1) << "the playing line's own reference";
  EXPECT_EQ(QyFatalTextOf([&] { StepsUntilSilent(); }), "");
  EXPECT_FALSE(speech.IsSpeaking());
  EXPECT_EQ(manager->GetEntry(index).referenceCount, 0);
}

TEST_F(XQAudioSpeechSystemTest, LinesPlayAtTheSystemsGain) {
  speech.SetMasterGain(0.5f);
  speech.PlaySpeech("a", "vo/a", 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(speech.FindPlayingCue("a")->GetVolume(), 0.5f);
  speech.Update(0.1f);
  speech.Update(0.1f);
  FakeAudioStream* stream = world.manager.Find("vo/a");
  EXPECT_FLOAT_EQ(stream->gains[0], 0.99f * 0.5f);
}

}  // namespace
