/*
 * Drives the background music object through its states with scripted random draws and a hand-set
 * clock, against a real music system on top of a fake audio manager. A small text block describes
 * the object "radio", the world builds it from that text, and each frame runs the object first and
 * the music second. The cases cover the start without delay, the pause, the avoidance of repeats,
 * giving way to other music, a single-track list and a list that does not exist.
 */
#include "game/audio/ZORLogicObjectBgm.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/support/FakeAudioStream.h"
#include "tests/support/FakeXQAudioManager.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/MusicCatalogueText.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioCue.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQStateVariables.h"

namespace {

// Writes the variables that the constructor reads, and "active", which `Run` reads anew in each
// step where music is on and the tracks and systems are present.
std::string Radio(const char* list, int minTime, int maxTime, bool ignoreDelay) {
  return GameObjectBlock("radio",
                         std::string("\tS:\taml_name = \"") + list + "\"\r\n\tI:\tmin_time = " +
                             std::to_string(minTime) + "\r\n\tI:\tmax_time = " + std::to_string(maxTime) +
                             "\r\n\tB:\tprint_debug_info = FALSE\r\n\tB:\tignore_delay_initially = " +
                             (ignoreDelay ? "TRUE" : "FALSE") + "\r\n\tB:\tactive = TRUE\r\n");
}

// A background-music part whose generator and clock the test drives.
class ScriptedBgm : public ZORLogicObjectBgm {
 public:
  using ZORLogicObjectBgm::ZORLogicObjectBgm;
  // Taken from the front: a step that chooses a pause uses one value, and a step that starts a
  // track uses the next. Once empty, the real generator answers.
  std::deque<std::int32_t> draws;
  float now = 0.0f;

 protected:
  std::int32_t Random(std::int32_t min, std::int32_t max) override {
    if (draws.empty()) return ZORLogicObjectBgm::Random(min, max);
    const std::int32_t value = draws.front();
    draws.pop_front();
    return value;
  }
  float Now() override { return now; }
};

class ZORLogicObjectBgmTest : public ::testing::Test {
 protected:
  // The defaults let TEST_F build the fixture without arguments, while a derived fixture can pass
  // another list and other times.
  explicit ZORLogicObjectBgmTest(const char* list = "three", int minTime = 5, int maxTime = 10,
                                 bool ignoreDelay = true)
      : world(MusicCatalogueText() + Radio(list, minTime, maxTime, ignoreDelay), {{"radio", 34}}) {
    world.Platform().GetAudioSystem()->SetAudioManager(&audio);
    world.Platform().GetAudioSystem()->SetMusicSystem(&music);
  }
  // `audio` and `music` are declared after `world` and so are destroyed before it; the audio
  // system must drop its pointers to them first. The music shuts down while its audio manager is
  // still set.
  ~ZORLogicObjectBgmTest() override {
    world.Platform().GetAudioSystem()->SetMusicSystem(nullptr);
    music.Shutdown();
    world.Platform().GetAudioSystem()->SetAudioManager(nullptr);
  }
  void SetActive(bool active) {
    const std::int32_t value = active ? 1 : 0;
    world.Core().GetStateVariables()->SetValue("radio", "active", XQ_NDT_BOOLEAN, &value, XQNDS_NOT_AN_ARRAY,
                                               nullptr, true);
  }
  // Runs the object and then the music for 0.1 s.
  void Frame(ScriptedBgm& bgm) {
    // The object sees the cues as the previous update left them; a track it starts gets its first
    // 0.1 s right after.
    bgm.Run();
    music.Update(0.1f);
  }
  XQAudioCue* Playing(const char* name) { return music.FindPlayingCue(name); }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld world;
  FakeXQAudioManager audio;
  XQAudioMusicSystem music{8};
};

TEST_F(ZORLogicObjectBgmTest, ReadsItsListWithCopiedTexts) {
  ScriptedBgm bgm(&world.Object(10));
  ASSERT_EQ(bgm.GetTracks().size(), 3u);
  EXPECT_EQ(bgm.GetTracks()[0].name, "CALM");
  EXPECT_EQ(bgm.GetTracks()[1].fileName, "rain.mp3");
  EXPECT_EQ(bgm.GetTracks()[1].layers, 2);
  EXPECT_FLOAT_EQ(bgm.GetTracks()[1].attenuation, 6.0f);
  EXPECT_EQ(bgm.GetState(), ZORLogicObjectBgm::kChoosePause);
}

TEST_F(ZORLogicObjectBgmTest, TheFirstTrackStartsAtOnceAndNeverRepeats) {
  ScriptedBgm bgm(&world.Object(10));
  bgm.draws = {7, 0};  // the pause, then track 0, which was "last": track 1
  Frame(bgm);
  ASSERT_EQ(bgm.GetState(), ZORLogicObjectBgm::kPlaying);
  EXPECT_EQ(bgm.GetLastIndex(), 1);
  XQAudioCue* rain = Playing("rain");
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->GetType(), 6);
  EXPECT_EQ(audio.Find("rain.mp3")->layers, 2);
  Frame(bgm);
  EXPECT_EQ(bgm.GetState(), ZORLogicObjectBgm::kPlaying);

  // Switched off: the track fades out; once it is gone the pause counts.
  SetActive(false);
  Frame(bgm);
  EXPECT_EQ(bgm.GetState(), ZORLogicObjectBgm::kStopping);
  // Only the music advances here, up to 2 s for a fade of 0.5 s. The object does not run, so its
  // last music time stays at 0 s.
  for (int i = 0; i < 20 && music.GetPlayingCount() > 0; ++i) music.Update(0.1f);
  ASSERT_EQ(music.GetPlayingCount(), 0);
  bgm.now = 2.0f;
  Frame(bgm);
  EXPECT_EQ(bgm.GetState(), ZORLogicObjectBgm::kChoosePause);
  // Must come before the next frame: an inactive step would arm the skipped pause again, and the
  // next track would start at once.
  SetActive(true);
  bgm.draws = {7, 1};  // the pause; track 1 again is not taken: track 2
  Frame(bgm);
  EXPECT_EQ(bgm.GetState(), ZORLogicObjectBgm::kWaiting);
  EXPECT_FLOAT_EQ(bgm.GetPause(), 7.0f);
  // The pause counts from the last frame music was heard (at 0 s).
  bgm.now = 6.9f;
  Frame(bgm);
  EXPECT_EQ(music.GetPlayingCount(), 0);
  bgm.now = 7.1f;
  Frame(bgm);
  EXPECT_EQ(bgm.GetLastIndex(), 2);
  EXPECT_NE(Playing("bells"), nullptr);
}

TEST_F(ZORLogicObjectBgmTest, OtherAudibleMusicFadesTheTrackAndOthersBackgroundCuesCount) {
  ScriptedBgm bgm(&world.Object(10));
  bgm.draws = {7, 2};
  Frame(bgm);
  ASSERT_NE(Playing("bells"), nullptr);
  // Someone else's background cue keeps the state playing after ours ends.
  music.PlayCue("wind", "wind.mp3", 6, PLAY_MODE_LOOPING, 1, 0.0f, 1.0f);
  // Stopped behind the object's back, so its state still says playing while its own track is gone.
  music.StopCue("bells", 0.0f);
  for (int i = 0; i < 5; ++i) music.Update(0.1f);
  ASSERT_EQ(Playing("bells"), nullptr);
  Frame(bgm);
  EXPECT_EQ(bgm.GetState(), ZORLogicObjectBgm::kPlaying);

  // A scripted cue that can be heard fades the background out.
  music.PlayCue("theme", "theme.mp3", 1, PLAY_MODE_LOOPING, 1, 0.0f, 1.0f);
  music.Update(0.1f);
  // "theme" is not of type 6, so it counts as audible and sends the object to stopping, although
  // "bells" has already ended.
  Frame(bgm);
  EXPECT_EQ(bgm.GetState(), ZORLogicObjectBgm::kStopping);
}

class ZORLogicObjectBgmOneTrackTest : public ZORLogicObjectBgmTest {
 protected:
  // The minimum of 10 lies above the maximum of 5 on purpose, and the delay is not ignored, so the
  // pause itself decides.
  ZORLogicObjectBgmOneTrackTest() : ZORLogicObjectBgmTest("one", 10, 5, false) {}
};

TEST_F(ZORLogicObjectBgmOneTrackTest, OneTrackPlaysEveryTimeAndAReversedPauseIsNone) {
  ScriptedBgm bgm(&world.Object(10));
  // The generator's answer to a maximum below the minimum is the smallest
  // integer: the pause is over at once.
  Frame(bgm);
  EXPECT_FLOAT_EQ(bgm.GetPause(), -2147483648.0f);
  ASSERT_EQ(bgm.GetState(), ZORLogicObjectBgm::kPlaying);
  EXPECT_EQ(bgm.GetLastIndex(), 0);
  EXPECT_NE(Playing("rain"), nullptr);
}

TEST(ZORLogicObjectBgmListTest, AMissingListIsFatal) {
  ScopedThrowingFatalReporter reporter;
  // Built without objects, so that the fatal error is raised inside the lambda below, where its
  // text can be caught.
  GameLogicWorld world(MusicCatalogueText() + Radio("none", 1, 2, false), {});
  EXPECT_EQ(QyFatalTextOf([&] {
              world.Remake({{"radio", 34}});
            }),
            "music list \"none\" (used by object \"radio\") does not exist.");
}

}  // namespace
