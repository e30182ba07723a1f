/*
 * Exercises the mixer through the null output, where a test renders an exact number of frames and
 * then compares cursors, levels or recorded samples with values worked out by hand. Small helpers
 * build formats, fill buffers and read them back through the same Lock and Unlock a program would
 * use. Resampling is compared with a separate, simpler resampler across several rates, channel
 * counts and sample sizes. The last two tests let the output mix on its own, so they wait with
 * time limits instead of rendering.
 */
#include "platform/shared/SoundMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/headless/ManualClock.h"
#include "platform/headless/NullSoundOutput.h"

namespace platform {
namespace {

// Derives the alignment and byte rate from the other fields, so a test that wants a bad format can
// spoil one field of an otherwise consistent one.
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
  // A failed assertion leaves this helper alone, and the calling test runs on.
  ASSERT_TRUE(buffer.Lock(0, buffer.Size(), &region));
  for (std::size_t i = 0; i + 1 < region.size(); i += 2) std::memcpy(region.data() + i, &value, 2);
  buffer.Unlock();
}

// Mean absolute level of the left and right channels.
std::pair<double, double> Levels(const std::vector<std::int16_t>& samples) {
  double left = 0.0;
  double right = 0.0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    // Absolute values keep the two halves of a wave from cancelling out. The caller must pass at
    // least one frame, as the sums are divided by the frame count.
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
  // Alignment and byte rate are spoiled by hand, because Pcm would work out matching ones.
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
  // The lowest rate and the smaller sample size are accepted, so the limit itself belongs to the
  // range.
  EXPECT_NE(out.CreateBuffer(Pcm(100, 1, 8), 100, 0), nullptr);
  EXPECT_EQ(out.CreateBuffer(Pcm(22050, 2, 16), 4094, 0), nullptr) << "not whole blocks";
}

TEST(SoundMixerTest, CursorAdvancesByFramesMixedAtTheBuffersFrequencyAndWraps) {
  NullSoundOutput out;
  // One second of sound: 22050 frames of 2 bytes.
  auto buffer = out.CreateBuffer(Pcm(22050, 1, 16), 22050 * 2, kSoundCtrlFrequency);
  ASSERT_NE(buffer, nullptr);
  buffer->Play(true);
  out.Render(4410);  // 0.1 s at 44.1 kHz: 2205 frames of the 22.05 kHz buffer
  EXPECT_EQ(buffer->GetCurrentPosition(), 2205u * 2);
  buffer->SetFrequency(44100);
  // From frame 2205 the cursor goes to 24255, and less the 22050 frames of the loop that is 2205
  // again.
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
  // 200 bytes are 100 mono frames, and at 44100 Hz each output frame uses up one.
  auto buffer = out.CreateBuffer(Pcm(44100, 1, 16), 200, 0);
  ASSERT_NE(buffer, nullptr);
  Fill(*buffer, 1000);
  out.SetRecording(true);
  buffer->Play(false);
  out.Render(200);
  EXPECT_FALSE(buffer->IsPlaying());
  const std::vector<std::int16_t> mixed = out.Recorded();
  EXPECT_EQ(mixed[0], 1000);
  // The recording is interleaved, so the left sample of frame n is at 2 * n; frame 99 is the last
  // one with sound.
  EXPECT_EQ(mixed[2 * 99], 1000);
  EXPECT_EQ(mixed[2 * 100], 0);
  // Silent, it still runs to its end at its own rate and stops there.
  buffer->SetVolume(kSoundVolumeMin);
  // At half a source frame per output frame, the 100 frames now last 200 output frames, 150 of
  // which end at frame 75.
  buffer->SetFrequency(22050);
  buffer->Play(false);
  // Drops the audible part, so the level at the end covers the silent run alone.
  out.ClearRecording();
  out.Render(150);
  EXPECT_TRUE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 75u * 2);
  out.Render(50);
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
  EXPECT_EQ(Levels(out.Recorded()).first, 0.0);
}

// Fills a 16-bit buffer with the values 0, 1, 2, ... (one per sample).
void Ramp(SoundBuffer& buffer) {
  std::span<std::uint8_t> region;
  ASSERT_TRUE(buffer.Lock(0, buffer.Size(), &region));
  for (std::size_t i = 0; i + 1 < region.size(); i += 2) {
    // i counts bytes, so half of it is the sample's number. Differing samples let a comparison
    // show which part of a buffer was recorded.
    const auto value = static_cast<std::int16_t>(i / 2);
    std::memcpy(region.data() + i, &value, 2);
  }
  buffer.Unlock();
}

// Reads through Lock, which hands out the current bytes, and Unlock then writes the same bytes
// back. They are copied out while the region is still held. The check is an EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::vector<std::uint8_t> BytesOf(SoundBuffer& buffer, std::uint32_t from, std::uint32_t size) {
  std::span<std::uint8_t> region;
  EXPECT_TRUE(buffer.Lock(from, size, &region));
  std::vector<std::uint8_t> bytes(region.begin(), region.end());
  buffer.Unlock();
  return bytes;
}

TEST(SoundMixerTest, RecordedVoicesHoldTheBytesEachAudibleBufferPlayed) {
  NullSoundOutput out;
  // The same 400 bytes are 200 mono frames here, but 100 stereo frames in the looping buffer.
  auto oneShot = out.CreateBuffer(Pcm(44100, 1, 16), 400, kSoundCtrlVolume);
  auto looping = out.CreateBuffer(Pcm(22050, 2, 16), 400, 0);
  auto silent = out.CreateBuffer(Pcm(44100, 1, 16), 400, kSoundCtrlVolume);
  ASSERT_TRUE(oneShot && looping && silent);
  Ramp(*oneShot);
  Ramp(*looping);
  Ramp(*silent);
  silent->SetVolume(kSoundVolumeMin);
  oneShot->SetVolume(-600);
  // Mixed before recording starts, to show that the mixer keeps no voices unless told to.
  out.Render(10);  // not recorded yet
  EXPECT_TRUE(out.HeardVoices().empty());
  out.RecordVoices(true);
  oneShot->Play(false);
  looping->Play(true);
  silent->Play(false);
  out.Render(250);  // the one-shot's 200 frames; 125 of the looping 100, round its start
  const std::vector<HeardVoice> heard = out.HeardVoices();
  ASSERT_EQ(heard.size(), 2u) << "the silent buffer is not heard";
  EXPECT_EQ(heard[0].format.channels, 1u);
  EXPECT_EQ(heard[0].bytes, BytesOf(*oneShot, 0, 400)) << "up to its end, once";
  // -600 hundredths of a decibel are a gain of 10^-0.3, about 0.501.
  EXPECT_NEAR(heard[0].peakGain, std::pow(10.0f, -0.3f), 1e-4f);
  std::vector<std::uint8_t> wrapped = BytesOf(*looping, 0, 400);
  // The 25 frames after the wrap, at 4 bytes each, are the first 100 bytes once more.
  const std::vector<std::uint8_t> again = BytesOf(*looping, 0, 100);
  wrapped.insert(wrapped.end(), again.begin(), again.end());
  EXPECT_EQ(heard[1].bytes, wrapped);
  EXPECT_FLOAT_EQ(heard[1].peakGain, 1.0f);
  // A buffer made where a freed one was is a voice of its own.
  looping.reset();
  auto later = out.CreateBuffer(Pcm(22050, 2, 16), 400, 0);
  later->Play(false);
  out.Render(10);
  // The one-shot, the freed loop and the new buffer. The new one holds nothing but zero bytes and
  // still counts, because being heard depends on the gain and not on the samples.
  EXPECT_EQ(out.HeardVoices().size(), 3u);
  out.RecordVoices(false);
  EXPECT_TRUE(out.HeardVoices().empty());
}

TEST(SoundMixerTest, VolumeAndPanFollowMillibels) {
  NullSoundOutput out;
  auto buffer = out.CreateBuffer(Pcm(44100, 1, 16), 44100 * 2, 0);
  ASSERT_NE(buffer, nullptr);
  // A constant value makes the level independent of where the cursor stands, so the cases can
  // follow one another without a rewind.
  Fill(*buffer, 10000);
  buffer->Play(true);
  out.SetRecording(true);
  struct Case {
    std::int32_t volume;
    std::int32_t pan;
    double left;
    double right;
  };
  // -602 is close to one half, 10^-0.301, and a pan of 2000 takes the left side down to a tenth
  // while the right stays whole.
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
  // Channels 0 and 2 add up to 400 on the left, channels 1 and 3 to 600 on the right.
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
  // Deferred, so the next render still uses the position the buffer was made with.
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
  // Five units away with a minimum of 1 the gain is 1/5, which makes 1600 of 8000.
  EXPECT_NEAR(right1, 8000 / 5.0, 10) << "distance gain min / d";
  // Beyond the maximum distance the gain is held.
  right.position[0] = 0.0f;
  // Straight ahead, so both sides are equal. At 500 units the gain is that of the maximum
  // distance, 1/100, and 8000 becomes 80 instead of 16.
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
  // The two levels are far apart, so the sample read below tells which of the buffers was heard:
  // 10 means the global one alone, 1010 both.
  auto global = out.CreateBuffer(Pcm(44100, 1, 16), 200, kSoundGlobalFocus);
  Fill(*local, 1000);
  Fill(*global, 10);
  local->Play(true);
  global->Play(true);
  out.SetWindowFocus(false);
  out.SetRecording(true);
  out.Render(10);
  EXPECT_EQ(out.Recorded()[0], 10);
  // 10 frames of 2 bytes.
  EXPECT_EQ(local->GetCurrentPosition(), 20u) << "a silent buffer keeps playing";
}

// A plain linear resampler over a buffer of left and right values: the
// position in frames as a double, wrapped at the end of a loop; a one-shot
// interpolates its last frame towards itself and stops at its end (cursor 0).
std::vector<std::int16_t> Reference(const std::vector<float>& left, const std::vector<float>& right,
                                    bool looping, std::uint32_t start, double step, std::uint32_t frames,
                                    std::uint32_t* cursor) {
  // Starts as silence, which is what remains after a one-shot has ended.
  std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames), 0);
  const auto count = static_cast<double>(left.size());
  double position = start;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const auto first = static_cast<std::size_t>(position);
    // The last frame's neighbour is frame 0 in a loop and the frame itself in a one-shot.
    const std::size_t second = first + 1 < left.size() ? first + 1 : looping ? 0 : first;
    const double fraction = position - static_cast<double>(first);
    for (std::size_t side = 0; side < 2; ++side) {
      const std::vector<float>& values = side == 0 ? left : right;
      const double value = values[first] + (values[second] - values[first]) * fraction;
      out[2 * i + side] = static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
    }
    position += step;
    if (position >= count) {
      if (!looping) {
        position = 0.0;
        break;
      }
      // The remainder handles steps that pass the end of a short loop more than once.
      position = std::fmod(position, count);
    }
  }
  *cursor = static_cast<std::uint32_t>(position);
  return out;
}

TEST(SoundMixerTest, ResamplingAcrossTheEndOfALoopMatchesAPlainResampler) {
  // 37 frames, started on the last, which interpolates towards the first;
  // 1000 output frames wrap again and again (at 200 kHz one block of the
  // mixer spans the buffer about 31 times), the slowest rate once.
  constexpr std::uint32_t kLoopFrames = 37;
  // At the three one-shot rates this many frames last 802, 884 and 133 output frames, so each case
  // ends within the 1000 rendered.
  constexpr std::uint32_t kOneShotFrames = 601;
  constexpr std::uint32_t kStart = 36;
  constexpr std::uint32_t kOut = 1000;
  struct Case {
    std::uint32_t rate;
    std::uint16_t channels;
    std::uint16_t bits;
    bool looping;
  };
  const Case cases[] = {
      {22050, 1, 16, true},  {33075, 2, 16, true}, {48000, 2, 16, true},   {11025, 1, 8, true},
      {30000, 2, 8, true},   {88200, 1, 16, true}, {200000, 2, 16, true},  {100, 4, 16, true},
      {33075, 2, 16, false}, {30000, 1, 8, false}, {200000, 1, 16, false},
  };
  for (const Case& c : cases) {
    NullSoundOutput out;
    // The format's own rate is the same in every case; the rate under test is set later as the
    // frequency.
    const SoundFormat format = Pcm(44100, c.channels, c.bits);
    const std::uint32_t frames = c.looping ? kLoopFrames : kOneShotFrames;
    auto buffer = out.CreateBuffer(format, frames * format.blockAlign, kSoundCtrlFrequency);
    ASSERT_NE(buffer, nullptr);
    std::span<std::uint8_t> region;
    ASSERT_TRUE(buffer->Lock(0, buffer->Size(), &region));
    std::vector<float> left(frames, 0.0f);
    std::vector<float> right(frames, 0.0f);
    for (std::uint32_t f = 0; f < frames; ++f) {
      for (std::uint32_t channel = 0; channel < c.channels; ++channel) {
        // A saw per channel, steep enough that interpolation shows.
        const int value = static_cast<int>((f * (977 + 311 * channel)) % 5000) - 2500;
        float stored = 0.0f;
        if (c.bits == 16) {
          // Values run from -2500 to 2499, so samples stay within 10000 either way and two folded
          // channels still fit into 16 bits.
          const auto sample = static_cast<std::int16_t>(value * 4);
          std::memcpy(region.data() + f * format.blockAlign + channel * 2, &sample, 2);
          stored = sample;
        } else {
          // Stays between 3 and 252, so the byte cannot wrap.
          const auto sample = static_cast<std::uint8_t>(128 + value / 20);
          region[f * format.blockAlign + channel] = sample;
          // The scaling the mixer gives 8-bit sound, so both sides work with the same numbers.
          stored = static_cast<float>((sample - 128) * 256);
        }
        (channel % 2 == 0 ? left : right)[f] += stored;
      }
    }
    buffer->Unlock();
    // Mono is heard alike on both sides, while the loop above filled just the left.
    if (c.channels == 1) right = left;
    buffer->SetFrequency(c.rate);
    // A one-shot of 601 frames starts at 0: it ends after several of the
    // mixer's blocks at the lower rates.
    const std::uint32_t start = c.looping ? kStart : 0;
    // The position is in bytes, hence the alignment.
    buffer->SetCurrentPosition(start * format.blockAlign);
    buffer->Play(c.looping);
    out.SetRecording(true);
    out.Render(kOut);
    std::uint32_t cursor = 0;
    const std::vector<std::int16_t> expected =
        Reference(left, right, c.looping, start, static_cast<double>(c.rate) / 44100.0, kOut, &cursor);
    const std::vector<std::int16_t> mixed = out.Recorded();
    ASSERT_EQ(mixed.size(), expected.size());
    int worst = 0;
    for (std::size_t i = 0; i < mixed.size(); ++i) worst = std::max(worst, std::abs(mixed[i] - expected[i]));
    // One unit of difference is allowed, as the mixer works with floats and a rounded fixed-point
    // step while the reference uses doubles, and both cut off decimals.
    EXPECT_LE(worst, 1) << c.rate << " Hz, " << c.channels << " channels, " << c.bits << " bits, looping "
                        << c.looping;
    // The cursor has no such tolerance: its whole frame must match exactly.
    EXPECT_EQ(buffer->GetCurrentPosition(), cursor * format.blockAlign) << c.rate << " Hz";
    EXPECT_EQ(buffer->IsPlaying(), c.looping) << c.rate << " Hz";
  }
}

TEST(SoundMixerTest, QueuedVoiceReportsWhatItPlayed) {
  NullSoundOutput out;
  auto voice = out.CreateQueuedVoice();
  // One second of mono sound at 22050 Hz.
  std::vector<std::int16_t> samples(22050, 500);
  voice->Queue(samples.data(), 22050, 1, 22050);
  EXPECT_TRUE(voice->IsPlaying());
  // Half a second of output, which uses up 11025 of the 22050 queued frames.
  out.Render(22050);
  EXPECT_NEAR(voice->PlayedSeconds(), 0.5, 0.001);
  voice->Pause(true);
  out.Render(22050);
  // The pause leaves both the queue and the played time as they were.
  EXPECT_NEAR(voice->PlayedSeconds(), 0.5, 0.001);
  voice->Pause(false);
  // A full second for the half second left, so the queue is sure to run dry.
  out.Render(44100);
  EXPECT_FALSE(voice->IsPlaying());
  voice->Flush();
  EXPECT_EQ(voice->PlayedSeconds(), 0.0);
}

TEST(SoundMixerTest, TheRealClockMixesOnItsOwn) {
  NullSoundOutput out;
  out.StartRealClock();
  // Waits up to about a second for 441 frames, which are 10 ms of sound.
  for (int i = 0; i < 200 && out.FramesMixed() < 441; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(out.FramesMixed(), 441u);
}

// Following a clock of the program's, the output mixes what that clock moved
// on, from the time it started following, and nothing while it stands: a
// sound comes to its end as the clock passes it, and a jump of the clock is
// caught up to the frame.
TEST(SoundMixerTest, FollowingAClockMixesAsItMovesOn) {
  constexpr std::uint64_t kSecond = 1000000000;
  // Starts well away from 0, so an output that counted from the clock's zero would owe 308700
  // frames at once and fail the first check.
  ManualClock clock(7 * kSecond);
  NullSoundOutput out;
  out.FollowClock(clock);
  EXPECT_TRUE(out.IsOnRealClock());
  // Waits up to about 5 seconds for the frames to arrive, then a little longer, so that mixing too
  // many shows up as well.
  const auto mixedBy = [&](std::uint64_t frames) {
    for (int i = 0; i < 1000 && out.FramesMixed() < frames; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return out.FramesMixed();
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(out.FramesMixed(), 0u) << "the clock stands";

  auto voice = out.CreateQueuedVoice();
  std::vector<std::int16_t> samples(22050, 500);
  voice->Queue(samples.data(), 22050, 1, 22050);
  ASSERT_TRUE(voice->IsPlaying());
  clock.Advance(kSecond / 4);
  // A quarter of 44100.
  EXPECT_EQ(mixedBy(11025), 11025u);
  EXPECT_TRUE(voice->IsPlaying());
  clock.Advance(kSecond);
  // One and a quarter seconds in all, which is past the end of the one-second voice.
  EXPECT_EQ(mixedBy(55125), 55125u);
  EXPECT_FALSE(voice->IsPlaying()) << "the second of sound has ended";

  // A jump of 60.5 seconds, where a lost fraction of a frame or a limit on catching up would show
  // in the exact total.
  clock.Advance(60 * kSecond + kSecond / 2);
  EXPECT_EQ(mixedBy(55125 + 60 * 44100 + 22050), 55125u + 60 * 44100 + 22050);
}

}  // namespace
}  // namespace platform
