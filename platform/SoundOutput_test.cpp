#include "platform/SoundOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <span>
#include <thread>

#include "platform/Messages.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/NullSoundOutput.h"
#include "tests/support/PlatformMessageRecorder.h"

namespace platform {
namespace {

constexpr Rect kWindowRect{100, 50, 100 + 1024 + 8, 50 + 768 + 19 + 8};

// A mono 16-bit buffer that plays `value` on a loop.
std::unique_ptr<SoundBuffer> Constant(SoundOutput& out, std::int16_t value, std::uint32_t flags) {
  SoundFormat format;
  format.formatTag = kSoundFormatPcm;
  format.channels = 1;
  format.samplesPerSec = 44100;
  format.bitsPerSample = 16;
  format.blockAlign = 2;
  format.avgBytesPerSec = 44100 * 2;
  std::unique_ptr<SoundBuffer> buffer = out.CreateBuffer(format, 200, flags);
  std::span<std::uint8_t> region;
  if (!buffer || !buffer->Lock(0, buffer->Size(), &region)) return nullptr;
  for (std::size_t i = 0; i + 1 < region.size(); i += 2) std::memcpy(region.data() + i, &value, 2);
  buffer->Unlock();
  buffer->Play(true);
  return buffer;
}

class SoundOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform_.windows().RegisterClass(recorder_.MakeClass("TestClass")));
    window_ = platform_.windows().CreateWindow(
        WindowCreateParams{"TestClass", "Test", WS_OVERLAPPEDWINDOW, kWindowRect});
    ASSERT_NE(window_, nullptr);
    window_->Show(ShowCommand::Show);
    window_->Update();
  }
  void TearDown() override { ReleaseSoundOutput(platform_); }

  void Pump() {
    Message message;
    while (platform_.queue().Peek(message, true)) platform_.queue().Dispatch(message);
  }
  // The first left sample of 10 frames mixed.
  std::int16_t Heard(NullSoundOutput& out) {
    out.ClearRecording();
    out.Render(10);
    return out.Recorded().at(0);
  }

  HeadlessPlatform platform_;
  PlatformMessageRecorder recorder_;
  std::unique_ptr<Window> window_;
};

TEST_F(SoundOutputTest, SoundsWithoutGlobalFocusFallSilentWhileTheApplicationIsInactive) {
  auto* out = dynamic_cast<NullSoundOutput*>(SoundOutputOf(platform_));
  ASSERT_NE(out, nullptr);
  out->SetRecording(true);
  auto local = Constant(*out, 1000, 0);
  auto global = Constant(*out, 10, kSoundGlobalFocus);
  ASSERT_TRUE(local && global);
  EXPECT_EQ(Heard(*out), 1010);

  platform_.MinimiseByUser(*window_);
  Pump();
  EXPECT_EQ(Heard(*out), 10) << "only the global-focus sound while another application is active";

  platform_.RestoreByUser(*window_);
  Pump();
  EXPECT_EQ(Heard(*out), 1010);
}

TEST_F(SoundOutputTest, AReleasedOutputHearsNoMoreActivations) {
  ASSERT_NE(SoundOutputOf(platform_), nullptr);
  ReleaseSoundOutput(platform_);
  platform_.MinimiseByUser(*window_);
  Pump();  // the listener of the released output is gone: nothing is told
  auto* out = dynamic_cast<NullSoundOutput*>(SoundOutputOf(platform_));
  ASSERT_NE(out, nullptr);
  out->SetRecording(true);
  auto local = Constant(*out, 1000, 0);
  EXPECT_EQ(Heard(*out), 1000) << "a new output starts focused";
}

// The output of a headless platform mixes only what a test renders, unless
// the platform's options make it follow the clock (a program run without a
// display): its sounds then play on as the clock moves, and end.
TEST(SoundOutputOfTest, AHeadlessOutputFollowsThePlatformsClockWhenItsOptionsSaySo) {
  HeadlessPlatform rendered;
  auto* still = dynamic_cast<NullSoundOutput*>(SoundOutputOf(rendered));
  ASSERT_NE(still, nullptr);
  EXPECT_FALSE(still->IsOnRealClock());
  rendered.manualClock().Advance(1000000000);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(still->FramesMixed(), 0u);
  ReleaseSoundOutput(rendered);

  HeadlessOptions options;
  options.soundFollowsClock = true;
  HeadlessPlatform following(options);
  auto* out = dynamic_cast<NullSoundOutput*>(SoundOutputOf(following));
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->IsOnRealClock());
  following.manualClock().Advance(1000000000);
  for (int i = 0; i < 1000 && out->FramesMixed() < 44100; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(out->FramesMixed(), 44100u);
  // The platform lets go of its output as it goes: the output's thread reads
  // the platform's clock.
}

}  // namespace
}  // namespace platform
