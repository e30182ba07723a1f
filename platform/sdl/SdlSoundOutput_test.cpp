/*
 * Checks which sound output CreateSdlSoundOutput hands back, and what it reports, under a driver
 * that needs no hardware, one that does not exist, and ALSA. Each test picks the driver through
 * the environment, creates the output, and then looks at its type, the log or the captured stderr.
 * A dynamic_cast to NullSoundOutput tells whether the fallback was taken.
 */
#include "platform/sdl/SdlSoundOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/headless/HeadlessServices.h"
#include "platform/headless/NullSoundOutput.h"

namespace platform {
namespace {

// Sets SDL's audio driver for one scope (SDL reads it when its audio starts).
class AudioDriverScope {
 public:
  explicit AudioDriverScope(const char* driver) {
    // The old value is copied because the pointer from getenv may not survive the setenv below. If
    // the variable was unset, before_ stays empty and the destructor unsets it again.
    if (const char* before = std::getenv("SDL_AUDIODRIVER")) before_ = before;
    ::setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverScope() {
    if (before_) {
      ::setenv("SDL_AUDIODRIVER", before_->c_str(), 1);
    } else {
      ::unsetenv("SDL_AUDIODRIVER");
    }
  }
  AudioDriverScope(const AudioDriverScope&) = delete;
  AudioDriverScope& operator=(const AudioDriverScope&) = delete;

 private:
  std::optional<std::string> before_;
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character past each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(SdlSoundOutputTest, PlaysAOneShotToItsEndUnderTheDummyDriver) {
  // Declared first and so destroyed last: the output closes while the driver is still set.
  const AudioDriverScope driver("dummy");
  HeadlessDebugOutput log;
  std::unique_ptr<SoundOutput> output = CreateSdlSoundOutput(log);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(dynamic_cast<NullSoundOutput*>(output.get()), nullptr) << log.text();
  SoundFormat format;
  format.formatTag = kSoundFormatPcm;
  format.channels = 1;
  format.samplesPerSec = 22050;
  format.bitsPerSample = 16;
  format.blockAlign = 2;
  format.avgBytesPerSec = 44100;
  // 4410 bytes at 44100 bytes a second, or 2205 mono frames of 2 bytes.
  auto buffer = output->CreateBuffer(format, 4410, 0);  // 0.1 s
  ASSERT_NE(buffer, nullptr);
  buffer->Play(false);
  // The sound ends on the real clock, so the test polls; the deadline keeps a sound that never
  // ends from hanging it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (buffer->IsPlaying() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
  EXPECT_EQ(log.text(), "");
}

TEST(SdlSoundOutputTest, WithoutADeviceSoundGoesToTheNullSinkWhichTheLogSaysOnce) {
  const AudioDriverScope driver("no-such-driver");
  HeadlessDebugOutput log;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<SoundOutput> output = CreateSdlSoundOutput(log);
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(dynamic_cast<NullSoundOutput*>(output.get()), nullptr);
  EXPECT_EQ(terminal, "");
  EXPECT_EQ(Count(log.text(), "sound goes to the null sink"), 1u) << log.text();
  EXPECT_NE(log.text().find("no-such-driver"), std::string::npos) << "SDL's reason: " << log.text();
}

// ALSA's library reports a missing sound card on stderr line by line; on a
// machine with a card the device opens. Either way the terminal stays clean.
TEST(SdlSoundOutputTest, AlsaWithOrWithoutASoundCardWritesNothingOnTheTerminal) {
  const AudioDriverScope driver("alsa");
  HeadlessDebugOutput log;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<SoundOutput> output = CreateSdlSoundOutput(log);
  // Closed while stderr is still captured, so that messages written on closing count as well.
  output.reset();
  const std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal, "");
  EXPECT_LE(Count(log.text(), "sound goes to the null sink"), 1u) << log.text();
}

}  // namespace
}  // namespace platform
