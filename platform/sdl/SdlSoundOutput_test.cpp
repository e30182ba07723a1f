#include "platform/sdl/SdlSoundOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace platform {
namespace {

TEST(SdlSoundOutputTest, PlaysAOneShotToItsEndUnderTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::unique_ptr<SoundOutput> output = CreateSdlSoundOutput();
  ASSERT_NE(output, nullptr);
  SoundFormat format;
  format.formatTag = kSoundFormatPcm;
  format.channels = 1;
  format.samplesPerSec = 22050;
  format.bitsPerSample = 16;
  format.blockAlign = 2;
  format.avgBytesPerSec = 44100;
  auto buffer = output->CreateBuffer(format, 4410, 0);  // 0.1 s
  ASSERT_NE(buffer, nullptr);
  buffer->Play(false);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (buffer->IsPlaying() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->GetCurrentPosition(), 0u);
}

}  // namespace
}  // namespace platform
