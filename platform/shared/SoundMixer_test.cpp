#include "platform/shared/SoundMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/headless/NullSoundOutput.h"

namespace platform {
namespace {

SoundFormat Pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
  SoundFormat format;
  format.formatTag = kSoundFormatPcm;
  format.channels = channels;
  format.samplesPerSec = rate;
  format.bitsPerSample = bits;
  format.blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  format.avgBytesPerSec = rate * format.blockAlign;
  return format;
}

// Fills a buffer with a constant 16-bit value on every channel.
void Fill(SoundBuffer& buffer, std::int16_t value) {
  std::span<std::uint8_t> region;
  ASSERT_TRUE(buffer.Lock(0, buffer.Size(), &region));
  for (std::size_t i = 0; i + 1 < region.size(); i += 2) std::memcpy(region.data() + i, &value, 2);
  buffer.Unlock();
}

// Mean absolute level of the left and right channels.
std::pair<double, double> Levels(const std::vector<std::int16_t>& samples) {
  double left = 0.0;
  double right = 0.0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    left += std::abs(samples[i]);
    right += std::abs(samples[i + 1]);
  }
  const double frames = static_cast<double>(samples.size() / 2);
  return {left / frames, right / frames};
}

TEST(SoundMixerTest, RefusesFormatsItCannotPlay) {
  NullSoundOutput out;
  struct Case {
    const char* what;
    SoundFormat format;
    std::uint32_t flags;
  };
  SoundFormat badAlign = Pcm(22050, 2, 16);
  badAlign.blockAlign = 0;
  SoundFormat badRate = Pcm(22050, 1, 16);
  badRate.avgBytesPerSec = 1;
  SoundFormat notPcm = Pcm(22050, 1, 16);
  notPcm.formatTag = 2;
  const Case cases[] = {
      {"alignment 0", badAlign, 0},
      {"byte rate disagrees", badRate, 0},
      {"not PCM", notPcm, 0},
      {"24 bits", Pcm(22050, 1, 24), 0},
      {"rate below 100 Hz", Pcm(99, 1, 16), 0},
      {"rate above 200 kHz", Pcm(200001, 1, 16), 0},
      {"3D stereo", Pcm(22050, 2, 16), kSoundCtrl3d},
  };
  for (const Case& c : cases) EXPECT_EQ(out.CreateBuffer(c.format, 4096, c.flags), nullptr) << c.what;
  EXPECT_NE(out.CreateBuffer(Pcm(100, 1, 8), 100, 0), nullptr);
  EXPECT_EQ(out.CreateBuffer(Pcm(22050, 2, 16), 4094, 0), nullptr) << "not whole blocks";
}

TEST(SoundMixerTest, CursorAdvancesByFramesMixedAtTheBuffersFrequencyAndWraps) {
  NullSoundOutput out;
  auto buffer = out.CreateBuffer(Pcm(22050, 1, 16), 22050 * 2, kSoundCtrlFrequency);
  ASSERT_NE(buffer, nullptr);
  buffer->Play(true);
  out.Render(4410);  // 0.1 s at 44.1 kHz: 2205 frames of the 22.05 kHz buffer
  EXPECT_EQ(buffer->GetCurrentPosition(), 2205u * 2);
  buffer->SetFrequency(44100);
  out.Render(22050);  // 22050 frames more: past the end (22050 frames), wrapped
  EXPECT_EQ(buffer->GetCurrentPosition(), 2205u * 2);
  buffer->Stop();
  out.Render(1000);
  EXPECT_EQ(buffer->GetCurrentPosition(), 2205u * 2) << "Stop keeps the cursor";
  buffer->SetFrequency(50);  // outside the range: kept
  EXPECT_EQ(buffer->GetFrequency(), 44100u);
  buffer->SetFrequency(0);  // the format's rate
  EXPECT_EQ(buffer->GetFrequency(), 22050u);
}

TEST(SoundMixerTest, AOneShotBufferStopsAtItsEnd) {
  NullSoundOutput out;
  auto buffer = out.CreateBuffer(Pcm(44100, 1, 16), 200, 0);
  ASSERT_NE(buffer, nullptr);
  Fill(*buffer, 1000);
  out.SetRecording(true);
  buffer->Play(false);
  out.Render(200);
  EXPECT_FALSE(buffer->IsPlaying());
  const std::vector<std::int16_t> mixed = out.Recorded();
  EXPECT_EQ(mixed[0], 1000);
  EXPECT_EQ(mixed[2 * 99], 1000);
  EXPECT_EQ(mixed[2 * 100], 0);
}

TEST(SoundMixerTest, VolumeAndPanFollowMillibels) {
  NullSoundOutput out;
  auto buffer = out.CreateBuffer(Pcm(44100, 1, 16), 44100 * 2, 0);
  ASSERT_NE(buffer, nullptr);
  Fill(*buffer, 10000);
  buffer->Play(true);
  out.SetRecording(true);
  struct Case {
    std::int32_t volume;
    std::int32_t pan;
    double left;
    double right;
  };
  const Case cases[] = {
      {0, 0, 10000, 10000},  {-602, 0, 5000, 5000}, {-10000, 0, 0, 0},
      {0, -10000, 10000, 0}, {0, 10000, 0, 10000},  {0, 2000, 1000, 10000},
  };
  for (const Case& c : cases) {
    buffer->SetVolume(c.volume);
    buffer->SetPan(c.pan);
    out.ClearRecording();
    out.Render(100);
    const auto [left, right] = Levels(out.Recorded());
    EXPECT_NEAR(left, c.left, 10) << c.volume << " " << c.pan;
    EXPECT_NEAR(right, c.right, 10) << c.volume << " " << c.pan;
  }
}

TEST(SoundMixerTest, ChannelsBeyondTwoFoldIntoLeftAndRight) {
  NullSoundOutput out;
  auto buffer = out.CreateBuffer(Pcm(44100, 4, 16), 4 * 2 * 100, 0);
  ASSERT_NE(buffer, nullptr);
  std::span<std::uint8_t> region;
  ASSERT_TRUE(buffer->Lock(0, buffer->Size(), &region));
  const std::int16_t frame[4] = {100, 200, 300, 400};
  for (std::size_t i = 0; i < region.size(); i += 8) std::memcpy(region.data() + i, frame, 8);
  buffer->Unlock();
  buffer->Play(true);
  out.SetRecording(true);
  out.Render(10);
  const std::vector<std::int16_t> mixed = out.Recorded();
  EXPECT_EQ(mixed[0], 400);
  EXPECT_EQ(mixed[1], 600);
}

TEST(SoundMixerTest, PositionedSoundIsLouderOnItsSideAndDeferredValuesWaitForTheCommit) {
  NullSoundOutput out;
  auto buffer = out.CreateBuffer(Pcm(44100, 1, 16), 44100, kSoundCtrl3d);
  ASSERT_NE(buffer, nullptr);
  Fill(*buffer, 8000);
  buffer->Play(true);
  out.SetRecording(true);
  Sound3dParameters right;
  right.position[0] = 5.0f;
  right.minDistance = 1.0f;
  right.maxDistance = 100.0f;
  buffer->Set3dParameters(right, true);
  out.Render(100);
  auto [left0, right0] = Levels(out.Recorded());
  EXPECT_NEAR(left0, right0, 1) << "deferred: still at the listener";
  EXPECT_NEAR(left0, 8000, 10);
  out.Listener().CommitDeferredSettings();
  out.ClearRecording();
  out.Render(100);
  auto [left1, right1] = Levels(out.Recorded());
  EXPECT_GT(right1, 1500);
  EXPECT_LT(left1, 10) << "x = +5: on the right";
  EXPECT_NEAR(right1, 8000 / 5.0, 10) << "distance gain min / d";
  // Beyond the maximum distance the gain is held.
  right.position[0] = 0.0f;
  right.position[2] = 500.0f;
  buffer->Set3dParameters(right, false);
  out.ClearRecording();
  out.Render(100);
  auto [left2, right2] = Levels(out.Recorded());
  EXPECT_NEAR(left2, 80, 2);
  EXPECT_NEAR(right2, 80, 2);
}

TEST(SoundMixerTest, BuffersWithoutGlobalFocusAreSilentWhileTheWindowLacksIt) {
  NullSoundOutput out;
  auto local = out.CreateBuffer(Pcm(44100, 1, 16), 200, 0);
  auto global = out.CreateBuffer(Pcm(44100, 1, 16), 200, kSoundGlobalFocus);
  Fill(*local, 1000);
  Fill(*global, 10);
  local->Play(true);
  global->Play(true);
  out.SetWindowFocus(false);
  out.SetRecording(true);
  out.Render(10);
  EXPECT_EQ(out.Recorded()[0], 10);
  EXPECT_EQ(local->GetCurrentPosition(), 20u) << "a silent buffer keeps playing";
}

TEST(SoundMixerTest, QueuedVoiceReportsWhatItPlayed) {
  NullSoundOutput out;
  auto voice = out.CreateQueuedVoice();
  std::vector<std::int16_t> samples(22050, 500);
  voice->Queue(samples.data(), 22050, 1, 22050);
  EXPECT_TRUE(voice->IsPlaying());
  out.Render(22050);
  EXPECT_NEAR(voice->PlayedSeconds(), 0.5, 0.001);
  voice->Pause(true);
  out.Render(22050);
  EXPECT_NEAR(voice->PlayedSeconds(), 0.5, 0.001);
  voice->Pause(false);
  out.Render(44100);
  EXPECT_FALSE(voice->IsPlaying());
  voice->Flush();
  EXPECT_EQ(voice->PlayedSeconds(), 0.0);
}

TEST(SoundMixerTest, TheRealClockMixesOnItsOwn) {
  NullSoundOutput out;
  out.StartRealClock();
  for (int i = 0; i < 200 && out.FramesMixed() < 441; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(out.FramesMixed(), 441u);
}

}  // namespace
}  // namespace platform
