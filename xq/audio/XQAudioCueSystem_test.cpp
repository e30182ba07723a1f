/*
 * Drives a cue system over fake streams in small steps of simulated time and checks which cues
 * play, wait, fade or disappear. A test asks for cues with Play, moves time on with Run, then
 * reads the cue through StateOf and the fake stream behind it through Stream. What a request does
 * to the cues already there depends on the pair of types, old and new, so the type numbers matter.
 * Reference counts in the stream manager are checked as well, because a waiting cue can hold a
 * preparation that has to be released when the cue is replaced.
 */
#include "xq/audio/XQAudioCueSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/AudioCueWorld.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioStreamManager.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics2d/XQColour.h"

namespace {

// A cue system of 8 streams (idle times 1 s and 60 s), category 7.
class TestCueSystem : public XQAudioCueSystem {
 public:
  TestCueSystem() {
    SetStreamManager(std::make_unique<XQAudioStreamManager>(8, 1.0f, 60.0f));
    SetCueLimit(7);
  }
  std::int32_t GetStreamCategory() const override { return 7; }
  using XQAudioSubsystem::SetDebugDisplay;
};

// A renderer keeping each text drawn, with where it went.
class TextRenderer : public XQRendererQy {
 public:
  struct Line {
    std::int32_t x;
    std::int32_t y;
    std::string text;
  };
  void DrawText(std::int32_t x, std::int32_t y, const XQColour& /*colour*/, const char* text,
                float /*size*/) override {
    lines.push_back({x, y, text});
  }
  std::vector<Line> lines;
};

class XQAudioCueSystemTest : public ::testing::Test {
 protected:
  // The stream's file is "mus/" plus the cue name, the same key Stream looks up. A test that calls
  // PlayCue with another path cannot use Stream for it.
  void Play(const std::string& name, std::int32_t type, std::int32_t mode = PLAY_MODE_LOOPING,
            float fadeIn = 0.0f) {
    system.PlayCue(name.c_str(), ("mus/" + name).c_str(), type, mode, 1, fadeIn, 1.0f);
  }
  void Run(float seconds, float step = 0.05f) {
    // The margin of 1e-4 absorbs rounding in the summed steps: Run(0.2f) makes four updates of
    // 0.05 s, not a fifth when the sum falls just short of 0.2.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) system.Update(step);
  }
  FakeAudioStream* Stream(const std::string& name) { return world.manager.Find("mus/" + name); }
  // Gives -1 for a cue that is not in the playing list, which includes one that is still
  // scheduled, so -1 does not mean that the cue is unknown.
  std::int32_t StateOf(const std::string& name) {
    XQAudioCue* cue = system.FindPlayingCue(name.c_str());
    return cue ? cue->GetState() : -1;
  }

  // Declared before the system, so it is built first and destroyed last: the system can still
  // reach its fake streams while it is torn down.
  AudioCueWorld world;
  TestCueSystem system;
};

// Each row gives two types and what the second request does. With 0 then 0 the old cue fades and
// the new one waits for it; with 0 then 1 the old one fades while the new one starts at once; with
// 3 then 0 the new one waits although the old one does not fade.
TEST_F(XQAudioCueSystemTest, ANewCueStopsWaitsOrStartsByType) {
  struct Case {
    std::int32_t oldType;
    std::int32_t newType;
    bool oldFades;
    bool newWaits;
  };
  for (const Case& c : {Case{0, 0, true, true}, Case{0, 1, true, false}, Case{2, 2, true, false},
                        Case{1, 3, true, false}, Case{3, 0, false, true}, Case{0, 5, false, false},
                        Case{0, 9, false, false}, Case{2, 1, false, false}}) {
    // A fresh system for each row, so cues left from one pair of types cannot affect the next.
    TestCueSystem local;
    local.PlayCue("old", "mus/old", c.oldType, PLAY_MODE_LOOPING, 1, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) local.Update(0.05f);
    ASSERT_EQ(local.GetPlayingCount(), 1);
    local.PlayCue("new", "mus/new", c.newType, PLAY_MODE_LOOPING, 1, 0.0f, 1.0f);
    const std::string what = std::to_string(c.oldType) + " then " + std::to_string(c.newType);
    EXPECT_EQ(local.FindPlayingCue("old")->GetState() == XQ_AUDIO_CUE_FADE_OUT, c.oldFades) << what;
    EXPECT_EQ(local.FindScheduledCue("new") != nullptr, c.newWaits) << what;
    EXPECT_EQ(local.FindPlayingCue("new") != nullptr, !c.newWaits) << what;
    if (c.newWaits && c.oldFades) {
      // The old one fades out over 1 s, is removed, and the new one starts.
      for (int i = 0; i < 19; ++i) local.Update(0.05f);
      // 19 steps of 0.05 s make 0.95 s, just inside the 1 s fade, so the new cue must still wait.
      // Three more steps reach 1.10 s, enough for the old cue to be removed and the new one
      // started.
      EXPECT_NE(local.FindScheduledCue("new"), nullptr) << what;
      for (int i = 0; i < 3; ++i) local.Update(0.05f);
      EXPECT_EQ(local.FindPlayingCue("old"), nullptr) << what;
      EXPECT_NE(local.FindPlayingCue("new"), nullptr) << what;
    }
  }
}

TEST_F(XQAudioCueSystemTest, RequestsForAPlayingNameAreDroppedAndType3Restarts) {
  Play("theme", 1);
  Run(0.2f);
  // Names match without regard to case, so this request hits the playing "theme" and is dropped.
  // The type 3 request after it rewinds the same stream instead of adding a cue, hence one rewind
  // for the two requests.
  Play("THEME", 1);
  Play("theme", 3);
  EXPECT_EQ(system.GetPlayingCount(), 1);
  EXPECT_EQ(system.GetScheduledCount(), 0);
  EXPECT_EQ(Stream("theme")->rewinds, 1);
  EXPECT_EQ(StateOf("theme"), XQ_AUDIO_CUE_PLAYING);
}

TEST_F(XQAudioCueSystemTest, AScheduledCueOfTheNameIsReplacedAndItsPreparationReleased) {
  Play("first", 0);
  Run(0.2f);
  system.PrepareCue("next", "mus/next", 1, 8, 8, 1, 7);
  Play("next", 0);  // waits behind "first", which fades
  ASSERT_NE(system.FindScheduledCue("next"), nullptr);
  XQAudioStreamManager* manager = system.GetStreamManager();
  // The manager finds entries by cue name, not by the file path that the fake streams are looked
  // up with.
  const std::int32_t index = manager->FindIndex("next");
  ASSERT_GE(index, 0);
  // The reference taken by PrepareCue is still held while the cue waits. Replacing the waiting cue
  // must drop it to 0, or the stream would stay referenced with no cue to use it.
  EXPECT_EQ(manager->GetEntry(index).referenceCount, 1);
  Play("next", 0);
  EXPECT_EQ(system.GetScheduledCount(), 1);
  EXPECT_EQ(manager->GetEntry(index).referenceCount, 0);
}

TEST_F(XQAudioCueSystemTest, StopCueFadesOverItsTimeAndStopAllCuesStartsPartWay) {
  Play("a", 1);
  Play("b", 5);
  Run(0.2f);
  system.StopCue("A", 2.0f);
  ASSERT_EQ(StateOf("a"), XQ_AUDIO_CUE_FADE_OUT);
  Run(1.0f, 0.1f);
  // 0.7853982 is a quarter of pi: one second into a two second fade the cosine curve is half way,
  // at a gain of about 0.707.
  EXPECT_NEAR(system.FindPlayingCue("a")->GetEnvelopeGain(), std::cos(0.7853982f), 1e-4f);
  Run(1.1f, 0.1f);
  EXPECT_EQ(system.FindPlayingCue("a"), nullptr);

  system.StopAllCues(0.5f);
  // A step of no length brings the gain up to date without moving the fade on, so the value below
  // shows where StopAllCues(0.5f) started it: at the half way point, with about half a second
  // left.
  system.Update(0.0f);
  EXPECT_NEAR(system.FindPlayingCue("b")->GetEnvelopeGain(), std::cos(0.7853982f), 1e-4f);
  Run(0.6f, 0.1f);
  EXPECT_EQ(system.GetPlayingCount(), 0);
  EXPECT_EQ(system.GetPlayingCountOfType(5), 0);
}

TEST_F(XQAudioCueSystemTest, ACueReplayedWhileItsStreamIdlesPlaysFromItsStart) {
  // Set before the cue is played, so that the stream gets its 1 s length when it is created.
  world.manager.script = [](FakeAudioStream& s) { s.length = 1.0f; };
  Play("sting", 5, PLAY_MODE_ONE_SHOT);
  Run(1.2f);
  ASSERT_EQ(StateOf("sting"), XQ_AUDIO_CUE_FADE_OUT) << "the line ended: the cue fades out";
  Run(1.1f);
  ASSERT_EQ(system.GetPlayingCount(), 0);
  FakeAudioStream* stream = Stream("sting");
  ASSERT_NE(stream, nullptr) << "checked in, idle, not yet freed";
  // The stream has now been idle for well under 1 s, the shorter of the two idle times, so the
  // manager still holds it for the replay.
  Run(0.5f);
  Play("sting", 5, PLAY_MODE_ONE_SHOT);
  EXPECT_EQ(world.manager.created, 1) << "the same stream, taken back";
  EXPECT_EQ(system.FindPlayingCue("sting")->GetStream(), stream);
  system.Update(0.05f);
  EXPECT_EQ(stream->state, FakeAudioStream::kPlaying);
  EXPECT_EQ(stream->played, 0.0f) << "from its start";
  // The replay takes one reference on the entry it found; a count of 2 would mean that the first
  // play had not given its own back.
  EXPECT_EQ(system.GetStreamManager()->GetEntry(0).referenceCount, 1);
}

TEST_F(XQAudioCueSystemTest, AWaitingCueWhoseStreamIdlesIsDroppedQuietly) {
  Play("a", 0);
  Run(0.2f);
  system.StopCue("a", 0.1f);
  Run(0.3f);
  ASSERT_EQ(system.GetPlayingCount(), 0);
  Play("b", 0);
  Run(0.1f);
  Play("a", 0);  // waits behind b, unprepared; its stream idles with no preparation
  ASSERT_NE(system.FindScheduledCue("a"), nullptr);
  system.StopAllCues(0.0f);
  EXPECT_EQ(system.GetScheduledCount(), 0);
  const std::int32_t index = system.GetStreamManager()->FindIndex("a");
  ASSERT_GE(index, 0);
  // Dropping the waiting cue must leave the count at 0, since this cue had no preparation to give
  // back.
  EXPECT_EQ(system.GetStreamManager()->GetEntry(index).referenceCount, 0);
}

TEST_F(XQAudioCueSystemTest, ACueOfAnUnknownTypePlaysUncounted) {
  Play("odd", 9);
  Play("five", 5);
  Run(0.2f);
  EXPECT_EQ(StateOf("odd"), XQ_AUDIO_CUE_PLAYING);
  // A type outside the counted range is answered with 0, although a cue of that type is playing.
  EXPECT_EQ(system.GetPlayingCountOfType(9), 0);
  EXPECT_EQ(system.GetPlayingCountOfType(-1), 0);
  EXPECT_EQ(system.GetPlayingCountOfType(5), 1);
  system.StopAllCues(0.0f);
  Run(1.2f);
  EXPECT_EQ(system.GetPlayingCount(), 0);
  // Checked for the whole range, because removing the uncounted cue must not change the count of
  // another type.
  for (std::int32_t type = 0; type < XQAudioCueSystem::kCueTypes; ++type) {
    EXPECT_EQ(system.GetPlayingCountOfType(type), 0) << type;
  }
}

TEST_F(XQAudioCueSystemTest, DownPausesTheCuesAndFadingUpPlaysThemAgain) {
  Play("a", 1);
  Run(0.2f);
  system.FadeDown();
  Run(0.7f);
  ASSERT_EQ(system.GetState(), XQ_AUDIO_SUBSYSTEM_DOWN);
  EXPECT_EQ(StateOf("a"), XQ_AUDIO_CUE_PAUSED);
  EXPECT_EQ(Stream("a")->state, FakeAudioStream::kPaused);
  system.FadeUp();
  // Read with no update in between: FadeUp itself starts the cues again, and the steps that follow
  // finish the change to playing.
  EXPECT_EQ(StateOf("a"), XQ_AUDIO_CUE_UNPAUSING);
  Run(0.1f);
  EXPECT_EQ(StateOf("a"), XQ_AUDIO_CUE_PLAYING);
  // Pausing the system stops every cue at once.
  system.Pause();
  EXPECT_EQ(StateOf("a"), XQ_AUDIO_CUE_STOPPED);
  EXPECT_EQ(Stream("a")->state, FakeAudioStream::kStopped);
}

TEST_F(XQAudioCueSystemTest, WaitForStreamsSleepsInStepsWhileStreamsAreActive) {
  struct Case {
    int active;
    int expectedSleeps;
  };
  // Passes go on until the total passes 5 s, then 4 more sleeps.
  int oneStream = 0;
  // Counted with the same float additions as the wait, so that rounding near 5 s gives the same
  // number of passes here.
  for (float waited = 0.0f; waited <= 5.0f; waited += 0.1f) ++oneStream;
  int twoStreams = 0;
  // The total is compared once per pass, after both streams have slept, so the count for two
  // streams goes up in twos.
  for (float waited = 0.0f; waited <= 5.0f; twoStreams += 2) {
    waited += 0.1f;
    waited += 0.1f;
  }
  for (const Case& c : {Case{0, 0}, Case{1, oneStream + 4}, Case{2, twoStreams + 4}}) {
    // The platform is shared by all rows, so sleeps are measured as differences from these
    // starting values.
    const int sleepsBefore = world.platform.Sleeps();
    const std::uint64_t sleptBefore = world.platform.SleptMilliseconds();
    TestCueSystem cues;
    for (int i = 0; i < c.active; ++i) {
      const std::string name = "c" + std::to_string(i);
      cues.PlayCue(name.c_str(), name.c_str(), 5, PLAY_MODE_LOOPING, 1, 0.0f, 1.0f);
    }
    cues.Update(0.05f);
    cues.WaitForStreams();
    EXPECT_EQ(world.platform.Sleeps() - sleepsBefore, c.expectedSleeps) << c.active;
    EXPECT_EQ(world.platform.SleptMilliseconds() - sleptBefore,
              100u * static_cast<unsigned>(c.expectedSleeps));
    cues.StopAll();  // the streams stop at once: no more waiting
    EXPECT_EQ(world.platform.Sleeps() - sleepsBefore, c.expectedSleeps) << c.active;
  }
}

TEST_F(XQAudioCueSystemTest, ShutdownRemovesEveryCueAndFreesEveryStream) {
  Play("a", 1);
  Play("b", 0);
  Play("c", 0);  // scheduled behind b
  Run(0.1f);
  system.Shutdown();
  EXPECT_EQ(system.GetPlayingCount(), 0);
  EXPECT_EQ(system.GetScheduledCount(), 0);
  EXPECT_EQ(system.GetPlayingCountOfType(0), 0);
  EXPECT_EQ(system.GetStreamManager()->GetElementCount(), 0);
  // A system that has been shut down must still accept an update; the fake streams are checked
  // after it.
  system.Update(0.0f);
  EXPECT_TRUE(world.manager.live.empty());
}

TEST_F(XQAudioCueSystemTest, DrawDebugPrintsTheCountsAndEachPlayingCueOnlyWhenSwitchedOn) {
  Play("calm", 0);
  Run(0.1f);
  Play("storm", 0);  // waits for "calm" to fade out
  TextRenderer renderer;
  EXPECT_EQ(system.DrawDebug(&renderer, 10, 100), 100);
  EXPECT_TRUE(renderer.lines.empty());

  system.SetDebugDisplay(true);
  // The row of the playing cue lies 20 below the header, at 120, and the stream prints its own
  // status on that row 150 to the right, at 160.
  EXPECT_EQ(system.DrawDebug(&renderer, 10, 100), 140);
  ASSERT_EQ(renderer.lines.size(), 3u);
  EXPECT_EQ(renderer.lines[0].text, "Streams Playing: 1:");
  EXPECT_EQ(renderer.lines[0].y, 100);
  char cue[64];
  // Built from the cue's present state and gain, so the test does not depend on how far the fade
  // has come.
  std::snprintf(cue, sizeof cue, "%s (%.2f)", XQAudioCue::GetStateName(StateOf("calm")),
                static_cast<double>(system.FindPlayingCue("calm")->GetGain()));
  EXPECT_EQ(renderer.lines[1].text, cue);
  EXPECT_EQ(renderer.lines[1].x, 10);
  EXPECT_EQ(renderer.lines[1].y, 120);
  EXPECT_EQ(Stream("calm")->statusPrints, (std::vector<std::pair<std::int32_t, std::int32_t>>{{160, 120}}));
  EXPECT_EQ(renderer.lines[2].text, "Streams Waiting: 1:");
  EXPECT_EQ(renderer.lines[2].y, 120);
}

}  // namespace
