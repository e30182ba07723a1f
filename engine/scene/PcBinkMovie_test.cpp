/*
 * Checks the Bink player mostly against a fake decoder that writes its calls into a log, so a test
 * can compare the exact order of decoding, copying and seeking. The fixture's opener builds that
 * fake from `info` at the moment of opening, which is why tests change `info` before they open.
 * Time comes from the global frame delta, set before each Update, and never from a real clock. The
 * last test leaves the opener alone and plays a built file through the real decoder.
 */
#include "engine/scene/PcBinkMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "tests/support/BinkBuilder.h"
#include "tests/support/FakeMovieDecoder.h"
#include "tests/support/MovieTestWorld.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A rate of 10 over 1 makes each frame last 0.1 s, the period that the frame times in the tests
// are chosen around.
platform::MovieInfo BinkInfo(std::uint32_t width, std::uint32_t height, std::uint32_t frames,
                             std::uint32_t audioTracks = 0) {
  platform::MovieInfo info;
  info.width = width;
  info.height = height;
  info.frameCount = frames;
  info.frameRate = 10;
  info.frameRateDivisor = 1;
  info.audioTracks = audioTracks;
  return info;
}

// "Intro.bik" in the pack; each decoder opened is a fake with `info`.
class PcBinkMovieTest : public ::testing::Test {
 protected:
  PcBinkMovieTest() : world({{"Intro.bik", Bytes("bink bytes")}}) {
    // The player owns the decoder; `decoder` is only a borrowed pointer for steering the fake,
    // good until the player closes or reopens its movie.
    world.opener = [this](platform::MovieSource&) -> std::unique_ptr<platform::MovieDecoder> {
      if (!openable) return nullptr;
      auto made = std::make_unique<FakeMovieDecoder>(info, &log);
      decoder = made.get();
      return made;
    };
  }
  // The frame delta is global, so it is put back to 0 lest a later test inherit it.
  ~PcBinkMovieTest() override { QyFrameState::SetFrameDelta(0.0f); }

  // Opens "Intro" and forgets the calls made so far.
  int Open() {
    const int opened = player.Open(settings, "Intro");
    log.clear();
    return opened;
  }
  // The delta has to be set first, because Update reads it from the global frame state.
  int Step(float delta) {
    QyFrameState::SetFrameDelta(delta);
    return player.Update(settings);
  }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  MovieTestWorld world;
  platform::MovieInfo info = BinkInfo(640, 480, 3);
  bool openable = true;
  std::vector<std::string> log;
  FakeMovieDecoder* decoder = nullptr;
  QyMovieSettings settings;
  // Declared last, so it is destroyed first: its decoder writes to `log` and its texture belongs
  // to the device in `world`.
  PcBinkMovie player;
};

TEST_F(PcBinkMovieTest, OpenSizesTheTextureCopiesTheFirstFrameAndPauses) {
  // The right and bottom edges are the movie side over the texture side, for example 640 / 1024 =
  // 0.625 and 480 / 512 = 0.9375.
  const struct {
    std::uint32_t width, height, textureWidth, textureHeight;
    float right, bottom;
  } cases[] = {
      {640, 480, 1024, 512, 0.625f, 0.9375f},
      {1280, 720, 1280, 720, 1.0f, 1.0f},  // a side above 1024 keeps both
      {8, 1024, 16, 1024, 0.5f, 1.0f},     // at least 16; 1024 is no excess
  };
  for (const auto& c : cases) {
    info = BinkInfo(c.width, c.height, 3);
    PcBinkMovie movie;
    log.clear();
    ASSERT_EQ(movie.Open(settings, "Intro"), 1) << c.width;
    EXPECT_EQ(world.lastSource, Bytes("bink bytes"));  // read from the pack entry
    QyNodePtr texture = movie.GetTexture();
    EXPECT_EQ(world.TextureSize(texture.Get()), std::make_pair(c.textureWidth, c.textureHeight)) << c.width;
    float uv[4];
    movie.GetUVRect(uv);
    EXPECT_EQ(std::vector<float>(uv, uv + 4), (std::vector<float>{0.0f, 0.0f, c.right, c.bottom})) << c.width;
    // The first frame is decoded and copied before the pause, so a movie that has not been resumed
    // already has a picture to show.
    EXPECT_EQ(log, (std::vector<std::string>{"DoFrame 1", "Copy 1", "Pause 1"}));
    EXPECT_EQ(world.TexturePixel(texture.Get(), 5, 3), FakeMovieDecoder::Pixel(1, 5, 3));
    // The far corner of the picture, (639, 479) in the first case, would be wrong if the copy used
    // a bad pitch or stopped short.
    EXPECT_EQ(world.TexturePixel(texture.Get(), c.width - 1, c.height - 1),
              FakeMovieDecoder::Pixel(1, c.width - 1, c.height - 1));
  }
}

TEST_F(PcBinkMovieTest, NoTextureOutlivesItsMovie) {
  const std::size_t before = world.device.liveTextures();
  {
    PcBinkMovie movie;
    ASSERT_EQ(movie.Open(settings, "Intro"), 1);
    EXPECT_EQ(world.device.liveTextures(), before + 1);
    EXPECT_NE(world.textures.GetFirstDefNode(), nullptr);
    // Drawn: the texture manager holds the definition last bound at each
    // stage until another takes its place.
    world.textures.BindStage(0, movie.GetTexture().Get());
    world.textures.BindStage(3, movie.GetTexture().Get());
    // Kept for its address alone: reopening releases the node, so it must only be compared, not
    // followed.
    const QyNodeBase* first = movie.GetTexture().Get();
    // A second run closes the first.
    ASSERT_EQ(movie.Open(settings, "Intro"), 1);
    // Still one texture more than at the start: the second opening released the first texture
    // before making its own.
    EXPECT_EQ(world.device.liveTextures(), before + 1);
    EXPECT_NE(world.textures.GetBoundDefinition(0), first);
    // Releasing a movie's texture also has to clear the stages it was bound to, or the manager
    // would keep the definition alive.
    EXPECT_EQ(world.textures.GetBoundDefinition(0), nullptr);
    EXPECT_EQ(world.device.texture(3), 0u);
    world.textures.BindStage(1, movie.GetTexture().Get());
  }
  // The destructor has to release the texture just as reopening does, including the one bound at
  // stage 1.
  EXPECT_EQ(world.device.liveTextures(), before);
  EXPECT_EQ(world.textures.GetFirstDefNode(), nullptr);
  EXPECT_EQ(world.textures.GetBoundDefinition(1), nullptr);
}

TEST_F(PcBinkMovieTest, AFirstFrameThatDoesNotDecodeIsRefused) {
  world.opener = [this](platform::MovieSource&) -> std::unique_ptr<platform::MovieDecoder> {
    auto made = std::make_unique<FakeMovieDecoder>(info, &log);
    // Frame 1 is the one Open decodes, and by then the texture exists, so the count below shows
    // that the refusal gives it back.
    made->undecodable = {1};
    return made;
  };
  const std::size_t before = world.device.liveTextures();
  PcBinkMovie movie;
  EXPECT_EQ(movie.Open(settings, "Intro"), 0);
  EXPECT_FALSE(movie.GetTexture());
  EXPECT_EQ(world.device.liveTextures(), before);
}

TEST_F(PcBinkMovieTest, AMovieThatDoesNotOpenLeavesAnInertPlayer) {
  // A divisor of 0 gives 0 / 10, a period of 0, with which the catch-up loop would never run its
  // clock down.
  platform::MovieInfo zeroDivisor = BinkInfo(64, 64, 3);
  zeroDivisor.frameRateDivisor = 0;
  // A rate of 0 would mean dividing by zero; Open substitutes a period of 0 and refuses it by the
  // same check.
  platform::MovieInfo zeroRate = BinkInfo(64, 64, 3);
  zeroRate.frameRate = 0;
  const struct {
    const char* what;
    bool openable;
    platform::MovieInfo info;
    bool failTexture;
  } cases[] = {
      {"no decoder", false, BinkInfo(64, 64, 3), false},
      {"no frames", true, BinkInfo(64, 64, 0), false},
      {"period 0", true, zeroDivisor, false},
      {"period infinite", true, zeroRate, false},
      {"width 0", true, BinkInfo(0, 64, 3), false},
      {"height above 8192", true, BinkInfo(64, 8193, 3), false},
      {"no texture", true, BinkInfo(64, 64, 3), true},
  };
  for (const auto& c : cases) {
    openable = c.openable;
    info = c.info;
    // Makes the texture creation in the coming Open fail although the movie itself is usable.
    if (c.failTexture) world.device.FailNext(platform::GpuFault::Texture);
    PcBinkMovie movie;
    EXPECT_EQ(movie.Open(settings, "Intro"), 0) << c.what;
    EXPECT_FALSE(movie.GetTexture()) << c.what;
    // Playing, with a whole second of frame time: only the missing decoder keeps Update from
    // moving.
    settings.m_uiFlags = QY_MOVIE_PLAYING;
    QyFrameState::SetFrameDelta(1.0f);
    EXPECT_EQ(movie.Update(settings), 1) << c.what;
    EXPECT_EQ(movie.Pause(), 1) << c.what;
    EXPECT_EQ(movie.Resume(), 0) << c.what;
    QyMovieStats stats;
    EXPECT_FALSE(movie.GetStats(stats)) << c.what;
    EXPECT_EQ(movie.Rewind(), 1) << c.what;
    EXPECT_EQ(movie.GetFrameClock(), 0.0f) << c.what;
  }
  // The last case left `openable` true, so this refusal is down to the name, which the pack does
  // not hold.
  EXPECT_EQ(player.Open(settings, "Missing"), 0);  // no such file at all
}

TEST_F(PcBinkMovieTest, ASilentMovieKeepsPaceWithTheFrameClockAndLoopsOnRequest) {
  ASSERT_EQ(Open(), 1);
  settings.m_uiFlags = QY_MOVIE_PLAYING | QY_MOVIE_LOOP;
  EXPECT_EQ(Step(0.05f), 1);  // less than a period: nothing
  EXPECT_TRUE(log.empty());
  // 0.35 s in all: frames 2 and 3, then back to frame 1.
  EXPECT_EQ(Step(0.3f), 1);
  // Three periods fit into 0.35 s. Open already decoded frame 1, so the first step goes on to
  // frame 2, and the third finds the last frame reached and seeks back.
  EXPECT_EQ(log, (std::vector<std::string>{"NextFrame", "DoFrame 2", "Copy 2", "NextFrame", "DoFrame 3",
                                           "Copy 3", "Goto 0", "DoFrame 1", "Copy 1"}));
  // What is left after three periods, 0.35 - 0.3, carries over to the next update.
  EXPECT_NEAR(player.GetFrameClock(), 0.05f, 1e-5f);
  EXPECT_EQ(world.TexturePixel(player.GetTexture().Get(), 2, 2), FakeMovieDecoder::Pixel(1, 2, 2));

  // Without the loop flag the movie ends on reaching its last frame.
  settings.m_uiFlags = QY_MOVIE_PLAYING;
  log.clear();
  // The 0.05 s left over and this 0.3 s again make three periods: two show frames 2 and 3, and the
  // third finds no frame left and ends the movie.
  EXPECT_EQ(Step(0.3f), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"NextFrame", "DoFrame 2", "Copy 2", "NextFrame", "DoFrame 3",
                                           "Copy 3"}));
}

TEST_F(PcBinkMovieTest, AHugeFrameTimeCatchesUpLessThanTwoRunsWhenLooping) {
  ASSERT_EQ(Open(), 1);
  settings.m_uiFlags = QY_MOVIE_PLAYING | QY_MOVIE_LOOP;
  // Far beyond two runs of 0.3 s, so the clock is cut to one run plus a remainder shorter than a
  // run before any frame is decoded.
  EXPECT_EQ(Step(1e30f), 1);
  // Each catch-up step logs either "NextFrame" or "Goto 0", so their sum counts the steps: under
  // 0.6 s of backlog allows at most six.
  EXPECT_LE(std::count(log.begin(), log.end(), "NextFrame") + std::count(log.begin(), log.end(), "Goto 0"),
            6);
  EXPECT_LT(player.GetFrameClock(), 0.1f);
}

TEST_F(PcBinkMovieTest, AMovieWithSoundFollowsTheDecoderAndEndsEvenWhenLooping) {
  info = BinkInfo(64, 64, 3, 2);
  // Together with full movie volume this gives 32768 x 0.8 x 0.8 = 20971.52, logged as 20971 for
  // both tracks.
  world.audio.SetMasterVolume(0.8f);
  ASSERT_EQ(Open(), 1);
  settings.m_uiFlags = QY_MOVIE_PLAYING | QY_MOVIE_LOOP;
  settings.m_fVolume = 1.0f;

  decoder->waits = {true};  // too early: nothing is decoded
  EXPECT_EQ(Step(0.01f), 1);
  // The volume goes to every track before the wait is asked about, so it follows the settings even
  // in an update that decodes nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"SetVolume 7 20971", "SetVolume 8 20971"}));

  // Decodes until the end: frame 1 is late and skipped, frame 2 shown, and
  // reaching frame 3 ends the movie whatever the loop flag says.
  log.clear();
  decoder->skip = {1};
  EXPECT_EQ(Step(0.01f), 0);
  // Frame 1 is decoded though it is late; skipping saves only the copy into the texture. Unlike a
  // silent movie, one with sound decodes before it advances, so frame 1 comes up again after Open.
  EXPECT_EQ(log, (std::vector<std::string>{"SetVolume 7 20971", "SetVolume 8 20971", "DoFrame 1", "NextFrame",
                                           "DoFrame 2", "Copy 2", "NextFrame"}));
  QyMovieStats stats;
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_EQ(stats.m_uiSkipped, 1u);  // some frame of this update was skipped
  EXPECT_EQ(stats.m_uiCurrentFrame, 3u);
  // The decoder has moved on to frame 3 but the movie ended before decoding it, so the last
  // decoded frame stays 2.
  EXPECT_EQ(stats.m_uiLastFrame, 2u);
  EXPECT_EQ(stats.m_uiFrameCount, 3u);
  EXPECT_EQ(stats.m_uiAudioTracks, 2u);
  EXPECT_EQ(stats.m_fFramesPerSecond, 10.0f);

  // A skipped frame followed by a wait leaves the skip flag set.
  EXPECT_EQ(player.Rewind(), 1);
  log.clear();
  decoder->skip = {1};
  // The first answer lets frame 1 through and the second holds back frame 2, so the update returns
  // 1 halfway through the movie.
  decoder->waits = {false, true};
  EXPECT_EQ(Step(0.01f), 1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"SetVolume 7 20971", "SetVolume 8 20971", "DoFrame 1", "NextFrame"}));
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_EQ(stats.m_uiSkipped, 1u);
}

TEST_F(PcBinkMovieTest, PausedOrStoppedMoviesDoNotAdvanceAndRewindReturnsToTheStart) {
  ASSERT_EQ(Open(), 1);
  // Neither a movie that is not playing nor a paused one may gather time, or it would jump ahead
  // once it plays again.
  for (std::uint32_t flags : {0u, QY_MOVIE_PLAYING | QY_MOVIE_PAUSED}) {
    settings.m_uiFlags = flags;
    EXPECT_EQ(Step(0.5f), 1);
    EXPECT_EQ(player.GetFrameClock(), 0.0f);
    EXPECT_EQ(player.GetElapsed(), 0.0f);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(player.Resume(), 1);
  EXPECT_FALSE(decoder->paused);
  settings.m_uiFlags = QY_MOVIE_PLAYING;
  // One period passes and 0.05 s stays on the clock, so the zero after the rewind is a real
  // change.
  EXPECT_EQ(Step(0.15f), 1);
  EXPECT_EQ(player.Rewind(), 1);
  EXPECT_EQ(player.GetFrameClock(), 0.0f);
  EXPECT_EQ(player.GetElapsed(), 0.0f);
  EXPECT_TRUE(decoder->paused);
  EXPECT_TRUE(Logged("Goto 0"));
}

TEST_F(PcBinkMovieTest, ALockWithoutBitsSkipsTheCopyButNotTheFrames) {
  ASSERT_EQ(Open(), 1);
  settings.m_uiFlags = QY_MOVIE_PLAYING;
  world.device.FailNext(platform::GpuFault::Lock);
  // Exactly one period: 1 / 10 and 0.1f are the same float, and a clock equal to the period
  // already counts as due.
  EXPECT_EQ(Step(0.1f), 1);
  // No "Copy 2" appears, yet frame 2 was decoded, so the movie keeps its pace while the texture
  // cannot be written.
  EXPECT_EQ(log, (std::vector<std::string>{"NextFrame", "DoFrame 2"}));
}

TEST(PcBinkMovieFileTest, ABuiltBinkFilePlaysThroughFfmpegToItsEnd) {
  BinkBuilder bink;
  bink.frames = {BinkBuilder::BlankFrame(), BinkBuilder::BlankFrame(), BinkBuilder::BlankFrame()};
  MovieTestWorld world({{"Built.bik", bink.Build()}});
  QyMovieSettings settings;
  PcBinkMovie player;
  ASSERT_EQ(player.Open(settings, "Built"), 1);
  QyNodePtr texture = player.GetTexture();
  EXPECT_EQ(world.TextureSize(texture.Get()), std::make_pair(32u, 16u));
  QyMovieStats stats;
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_EQ(stats.m_uiFrameCount, 3u);
  EXPECT_EQ(stats.m_fFramesPerSecond, 10.0f);
  // The first picture is in the texture: one colour (every block skipped).
  const std::uint32_t colour = world.TexturePixel(texture.Get(), 0, 0);
  EXPECT_EQ(colour >> 24, 0xFFu);
  // The last pixel of the 32 x 16 texture, to show that the picture reaches its far corner.
  EXPECT_EQ(world.TexturePixel(texture.Get(), 31, 15), colour);

  settings.m_uiFlags = QY_MOVIE_PLAYING;
  // One period of 0.1 s, which brings frame 2 and leaves 0.05 s for the next update.
  QyFrameState::SetFrameDelta(0.15f);
  EXPECT_EQ(player.Update(settings), 1);  // frame 2
  // With the remainder this makes 0.35 s: the first period shows frame 3 and the next finds no
  // frame left.
  QyFrameState::SetFrameDelta(0.3f);
  EXPECT_EQ(player.Update(settings), 0);  // frame 3, then the end
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_EQ(stats.m_uiLastFrame, 3u);
  // There is no fixture here to reset the global frame delta, so the test does it itself.
  QyFrameState::SetFrameDelta(0.0f);
}

}  // namespace
