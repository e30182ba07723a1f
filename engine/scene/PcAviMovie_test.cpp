#include "engine/scene/PcAviMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/AviBuilder.h"
#include "tests/support/FakeMovieDecoder.h"
#include "tests/support/MovieTestWorld.h"

namespace {

// Runs `step` (one main-thread update) until `done` says so, for at most
// ten seconds of real time; false when it never does.
bool UpdateUntil(const std::function<void()>& step, const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < limit) {
    step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

platform::MovieInfo Info(std::uint32_t width, std::uint32_t height, std::uint32_t frames) {
  platform::MovieInfo info;
  info.width = width;
  info.height = height;
  info.frameCount = frames;
  info.frameRate = 10;
  return info;
}

std::vector<std::uint8_t> Clip() {
  AviBuilder avi;
  avi.width = 6;  // not a multiple of 4
  avi.height = 3;
  avi.frames = 3;
  return avi.Build();
}

// "Clip.Avi" (a real AVI file) and "Fake.Avi" (decoded by a fake) in the
// pack.
class PcAviMovieTest : public ::testing::Test {
 protected:
  PcAviMovieTest() : world({{"Clip.Avi", Clip()}, {"Fake.Avi", {'f', 'a', 'k', 'e'}}}) {
    world.opener = [this](platform::MovieSource& source) -> std::unique_ptr<platform::MovieDecoder> {
      if (source.Size() != 4) return nullptr;
      return std::make_unique<FakeMovieDecoder>(info, &log);
    };
    settings.m_uiFlags = QY_MOVIE_PLAYING;
  }

  std::vector<std::string> Log() const { return FakeMovieDecoder::Snapshot(log); }
  long Count(const std::string& line) const {
    const std::vector<std::string> now = Log();
    return std::count(now.begin(), now.end(), line);
  }

  MovieTestWorld world;
  platform::MovieInfo info = Info(6, 3, 3);
  std::vector<std::string> log;
  QyMovieSettings settings;
  PcAviMovie player;
};

TEST_F(PcAviMovieTest, ARealMoviePlaysUprightIntoItsTextureAndEndsOnce) {
  world.opener = nullptr;  // FFmpeg
  ASSERT_EQ(player.Open(settings, "Clip"), 1);
  QyNodePtr texture = player.GetTexture();
  EXPECT_EQ(world.TextureSize(texture.Get()), std::make_pair(6u, 3u));
  float uv[4];
  player.GetUVRect(uv);
  EXPECT_EQ(std::vector<float>(uv, uv + 4), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(player.Update(settings), 1);  // stopped: nothing yet
  EXPECT_EQ(world.TexturePixel(texture.Get(), 0, 0), 0u);

  ASSERT_EQ(player.Resume(), 1);
  int ends = 0;
  ASSERT_TRUE(UpdateUntil([&] { ends += player.Update(settings) == 0 ? 1 : 0; }, [&] { return ends > 0; }));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(player.Update(settings), 1);  // reported once
  EXPECT_EQ(ends, 1);
  // The texture holds one whole frame (samples arriving during a copy are
  // dropped, so which one may vary), upright and to the last pixel of each
  // row.
  const std::uint32_t frame = world.TexturePixel(texture.Get(), 0, 0) & 0xFFu;
  EXPECT_GE(frame, 1u);
  EXPECT_LE(frame, 3u);
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 6; ++x)
      EXPECT_EQ(world.TexturePixel(texture.Get(), x, y), 0xFF000000u | AviBuilder::Pattern(frame, x, y))
          << x << "," << y;
}

TEST_F(PcAviMovieTest, ALoopingMovieRestartsAndNeverEnds) {
  ASSERT_EQ(player.Open(settings, "Fake"), 1);
  settings.m_uiFlags |= QY_MOVIE_LOOP;
  ASSERT_EQ(player.Resume(), 1);
  int ends = 0;
  ASSERT_TRUE(UpdateUntil([&] { ends += player.Update(settings) == 0 ? 1 : 0; },
                          [&] { return Count("Goto 0") >= 2; }));
  EXPECT_EQ(ends, 0);
  EXPECT_GE(Count("DoFrame 1"), 2);
}

TEST_F(PcAviMovieTest, RewindStopsAtTheStartSoPlayStartsAnew) {
  ASSERT_EQ(player.Open(settings, "Fake"), 1);
  ASSERT_EQ(player.Resume(), 1);
  ASSERT_TRUE(UpdateUntil([] {}, [&] { return Count("DoFrame 4") == 1; }));  // the end
  EXPECT_EQ(player.Rewind(), 1);
  std::vector<std::string> now = Log();
  EXPECT_EQ(std::vector<std::string>(now.end() - 2, now.end()),
            (std::vector<std::string>{"Goto 0", "Pause 1"}));
  EXPECT_EQ(player.Update(settings), 1);  // the end was forgotten with the rewind
  ASSERT_EQ(player.Resume(), 1);
  ASSERT_TRUE(UpdateUntil([] {}, [&] { return Count("DoFrame 4") == 2; }));
  now = Log();
  const auto rewound = std::find(now.rbegin(), now.rend(), "Goto 0").base();
  EXPECT_NE(std::find(rewound, now.end(), "DoFrame 1"), now.end());  // from the start again
  EXPECT_EQ(player.Pause(), 1);
  EXPECT_EQ(Log().back(), "Pause 1");
}

TEST_F(PcAviMovieTest, TheVolumeBecomesAGainAndAFailedOpenLeavesTheRenderer) {
  EXPECT_EQ(PcAviMovie::GainOf(0), 1.0f);
  EXPECT_EQ(PcAviMovie::GainOf(-10000), 0.0f);
  EXPECT_NEAR(PcAviMovie::GainOf(-2000), 0.1f, 1e-6f);
  info.audioTracks = 1;
  settings.m_fVolume = 0.5f;
  ASSERT_EQ(player.Open(settings, "Fake"), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Pause 1", "SetVolume 7 103"}));  // -5000: 10^-2.5

  PcAviMovie missing;
  EXPECT_EQ(missing.Open(settings, "Nothing"), 0);
  EXPECT_NE(missing.GetRenderer(), nullptr);
  EXPECT_FALSE(missing.GetTexture());
  float uv[4];
  missing.GetUVRect(uv);
  EXPECT_EQ(std::vector<float>(uv, uv + 4), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(missing.Update(settings), 1);
  EXPECT_EQ(missing.Resume(), 0);
  EXPECT_EQ(missing.Rewind(), 1);
  EXPECT_EQ(missing.Pause(), 1);
  QyMovieStats stats;
  EXPECT_FALSE(missing.GetStats(stats));
}

}  // namespace
