#include "engine/scene/PcAviMovie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/AviBuilder.h"
#include "tests/support/FakeMovieDecoder.h"
#include "tests/support/MovieTestWorld.h"
#include "tests/support/TempDirectory.h"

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

platform::MovieInfo AviInfo(std::uint32_t width, std::uint32_t height, std::uint32_t frames) {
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

// Three frames of 4 x 2 at 10 per second with stereo sound at 8000 Hz: 800
// sound frames a picture.
AviBuilder TalkingClip() {
  AviBuilder avi;
  avi.frames = 3;
  avi.soundChannels = 2;
  avi.soundRate = 8000;
  return avi;
}

// Keeps what the decoding thread queues and the calls around it. Nothing
// plays, so the movie keeps pace with the test's clock.
class RecordingSoundOutput : public platform::MovieSoundOutput {
 public:
  void Queue(const std::int16_t* samples, std::uint32_t frames, std::uint32_t channels,
             std::uint32_t rate) override {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    m_aSamples.insert(m_aSamples.end(), samples, samples + std::size_t{frames} * channels);
    const std::string format = "Queue " + std::to_string(channels) + "x" + std::to_string(rate);
    if (m_aCalls.empty() || m_aCalls.back() != format) m_aCalls.push_back(format);  // runs collapse
  }
  double PlayedSeconds() override { return 0.0; }
  bool IsPlaying() override { return false; }
  void Pause(bool paused) override { Record(paused ? "Pause 1" : "Pause 0"); }
  void Flush() override {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    m_aSamples.clear();
    m_aCalls.emplace_back("Flush");
  }
  void SetGain(float gain) override {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    m_aGains.push_back(gain);
  }

  // The samples queued since the last flush.
  std::vector<std::int16_t> Samples() {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    return m_aSamples;
  }
  std::vector<std::string> Calls() {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    return m_aCalls;
  }
  std::vector<float> Gains() {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    return m_aGains;
  }

 private:
  void Record(const char* call) {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    m_aCalls.emplace_back(call);
  }

  std::mutex m_Mutex;
  std::vector<std::int16_t> m_aSamples;
  std::vector<std::string> m_aCalls;
  std::vector<float> m_aGains;
};

// "Clip.Avi" (a real AVI file), "Talk.Avi" (one with sound) and "Fake.Avi"
// (decoded by a fake) in the pack.
class PcAviMovieTest : public ::testing::Test {
 protected:
  PcAviMovieTest()
      : world(
            {{"Clip.Avi", Clip()}, {"Talk.Avi", TalkingClip().Build()}, {"Fake.Avi", {'f', 'a', 'k', 'e'}}}) {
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
  platform::MovieInfo info = AviInfo(6, 3, 3);
  std::vector<std::string> log;
  QyMovieSettings settings;
  RecordingSoundOutput output;  // outlives the player, whose decoder may hold it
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

TEST_F(PcAviMovieTest, TheSoundTrackGoesInOrderToTheMovieSoundOutputAndStartsAgainAfterARewind) {
  world.opener = nullptr;  // FFmpeg
  world.audio.SetMovieSoundOutput(&output);
  ASSERT_EQ(world.movies.Init(), 1);
  const AviBuilder avi = TalkingClip();
  std::vector<std::int16_t> expected;
  for (std::uint32_t n = 0; n < avi.SoundFrames(); ++n)
    for (std::uint32_t channel = 0; channel < 2; ++channel) expected.push_back(AviBuilder::Tone(n, channel));
  ASSERT_EQ(expected.size(), 2u * 2400u);

  settings.m_fVolume = 0.5f;
  ASSERT_EQ(player.Open(settings, "Talk"), 1);
  // Opening decodes the first picture, and with it the sound in front of it.
  EXPECT_EQ(output.Calls(), (std::vector<std::string>{"Queue 2x8000", "Pause 1"}));
  EXPECT_EQ(output.Samples(), std::vector<std::int16_t>(expected.begin(), expected.begin() + 2 * 800));
  ASSERT_EQ(output.Gains().size(), 1u);  // -5000 hundredths of a decibel
  EXPECT_NEAR(output.Gains()[0], PcAviMovie::GainOf(-5000), 1.0f / 32768.0f);

  ASSERT_EQ(player.Resume(), 1);
  int ends = 0;
  ASSERT_TRUE(UpdateUntil([&] { ends += player.Update(settings) == 0 ? 1 : 0; }, [&] { return ends > 0; }));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(player.Update(settings), 1);
  EXPECT_EQ(output.Samples(), expected);  // every frame of the track, once, in order
  EXPECT_EQ(output.Calls(), (std::vector<std::string>{"Queue 2x8000", "Pause 1", "Pause 0", "Queue 2x8000"}));

  // Back to the start: the queued sound goes and the track plays again.
  EXPECT_EQ(player.Rewind(), 1);
  EXPECT_EQ(output.Calls().back(), "Pause 1");
  EXPECT_TRUE(output.Samples().empty());
  ASSERT_EQ(player.Resume(), 1);
  ends = 0;
  ASSERT_TRUE(UpdateUntil([&] { ends += player.Update(settings) == 0 ? 1 : 0; }, [&] { return ends > 0; }));
  EXPECT_EQ(output.Samples(), expected);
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

TEST_F(PcAviMovieTest, StatsFollowARealMovieFromItsOpeningToItsEndAndBackAfterARewind) {
  world.opener = nullptr;  // FFmpeg
  QyMovieStats stats;
  EXPECT_FALSE(player.GetStats(stats));
  ASSERT_EQ(player.Open(settings, "Clip"), 1);
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_EQ(stats.m_fFramesPerSecond, 10.0f);
  EXPECT_EQ(stats.m_uiFrameCount, 3u);
  EXPECT_EQ(stats.m_uiCurrentFrame, 1u);
  EXPECT_EQ(stats.m_uiLastFrame, 1u);  // opening decodes the first picture
  EXPECT_EQ(stats.m_uiAudioTracks, 0u);
  EXPECT_EQ(stats.m_fElapsed, 0.0f);
  // A stopped movie's clock does not run.
  world.clock.Advance(1'000'000'000u);
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_EQ(stats.m_fElapsed, 0.0f);

  ASSERT_EQ(player.Resume(), 1);
  int ends = 0;
  ASSERT_TRUE(UpdateUntil([&] { ends += player.Update(settings) == 0 ? 1 : 0; }, [&] { return ends > 0; }));
  ASSERT_TRUE(player.GetStats(stats));
  // Over: the last frame is the one shown, and its time has come.
  EXPECT_EQ(stats.m_uiCurrentFrame, 3u);
  EXPECT_EQ(stats.m_uiLastFrame, 3u);
  EXPECT_GE(stats.m_fElapsed, 0.2f - 1e-6f);
  EXPECT_LT(stats.m_fElapsed, 1.0f);

  // Paused, the clock stands; a rewind starts it again at 0.
  ASSERT_EQ(player.Pause(), 1);
  ASSERT_TRUE(player.GetStats(stats));
  const float paused = stats.m_fElapsed;
  world.clock.Advance(1'000'000'000u);
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_EQ(stats.m_fElapsed, paused);
  ASSERT_EQ(player.Resume(), 1);
  world.clock.Advance(500'000'000u);
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_GE(stats.m_fElapsed, paused + 0.5f - 1e-6f);
  ASSERT_EQ(player.Rewind(), 1);
  ASSERT_TRUE(player.GetStats(stats));
  EXPECT_EQ(stats.m_fElapsed, 0.0f);
  EXPECT_EQ(stats.m_uiCurrentFrame, 1u);

  world.audio.SetMovieSoundOutput(&output);
  ASSERT_EQ(world.movies.Init(), 1);
  PcAviMovie talking;
  ASSERT_EQ(talking.Open(settings, "Talk"), 1);
  ASSERT_TRUE(talking.GetStats(stats));
  EXPECT_EQ(stats.m_uiAudioTracks, 1u);
  EXPECT_EQ(stats.m_uiFrameCount, 3u);
}

TEST_F(PcAviMovieTest, NoTextureOutlivesItsMovie) {
  const std::size_t before = world.device.liveTextures();
  for (const char* name : {"Fake", "Fake", "Fake"}) {
    PcAviMovie movie;
    ASSERT_EQ(movie.Open(settings, name), 1) << name;
    EXPECT_EQ(world.device.liveTextures(), before + 1) << name;
    // Drawn: the texture manager holds the definition last bound at the
    // stage until another takes its place.
    world.textures.BindStage(0, movie.GetTexture().Get());
  }
  EXPECT_EQ(world.device.liveTextures(), before);
  EXPECT_EQ(world.textures.GetFirstDefNode(), nullptr);
  EXPECT_EQ(world.textures.GetBoundDefinition(0), nullptr);
  EXPECT_EQ(world.device.texture(0), 0u);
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

// Four flat quarters, 8 x 8 blocks each, the green level telling the frame.
std::uint32_t Quarters(std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
  return (x < 16 ? 0xC0u : 0x20u) << 16 | (40u + 60u * frame) << 8 | (y < 8 ? 0xE0u : 0x30u);
}

bool Near(std::uint32_t pixel, std::uint32_t colour) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int difference =
        static_cast<int>((pixel >> shift) & 0xFFu) - static_cast<int>((colour >> shift) & 0xFFu);
    if (std::abs(difference) > 6) return false;
  }
  return (pixel >> 24) == 0xFFu;
}

TEST(PcAviMovieCompressedTest, AMotionJpegMovieEncodedByFfmpegPlaysUprightIntoItsTexture) {
  // Encoded into a file (the AVI muxer goes back to write its header and
  // index), then read into the pack.
  const TempDirectory folder;
  AviBuilder avi;
  avi.width = 32;
  avi.height = 16;
  avi.frames = 3;
  avi.pixel = Quarters;
  const std::vector<std::uint8_t> bytes = avi.EncodeMjpeg(folder.File("clip.avi"));
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "AVI ");

  MovieTestWorld world({{"Jpeg.Avi", bytes}});
  QyMovieSettings settings;
  settings.m_uiFlags = QY_MOVIE_PLAYING;
  PcAviMovie player;
  ASSERT_EQ(player.Open(settings, "Jpeg"), 1);
  QyNodePtr texture = player.GetTexture();
  EXPECT_EQ(world.TextureSize(texture.Get()), std::make_pair(32u, 16u));
  ASSERT_EQ(player.Resume(), 1);
  int ends = 0;
  ASSERT_TRUE(UpdateUntil([&] { ends += player.Update(settings) == 0 ? 1 : 0; }, [&] { return ends > 0; }));
  // A whole frame, each quarter in its place: the frame from the green level
  // of the top left block.
  const std::uint32_t green = (world.TexturePixel(texture.Get(), 4, 4) >> 8) & 0xFFu;
  ASSERT_GE(green, 20u);
  const std::uint32_t frame = (green - 10) / 60;  // 40 + 60 x frame, give or take a few
  ASSERT_GE(frame, 1u);
  ASSERT_LE(frame, 3u);
  for (const auto& [x, y] : {std::pair{4u, 4u}, {27u, 3u}, {3u, 12u}, {28u, 12u}, {12u, 5u}, {20u, 10u}}) {
    const std::uint32_t pixel = world.TexturePixel(texture.Get(), x, y);
    EXPECT_TRUE(Near(pixel, Quarters(frame, x, y)))
        << std::hex << pixel << " at " << std::dec << x << "," << y;
  }
}

}  // namespace
