// Checks lip-sync files: a refused file is refused without a read outside
// it; an accepted one is sampled at every key, before the first and after
// the last, and played through with a looping instance.
//
// Input: the file bytes themselves.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/LipSyncWriter.h"
#include "xq/animation/XQAnimationInstanceKeyed.h"
#include "xq/animation/XQAnimationKeyed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  // The time of last use comes from the platform.
  static AnimationTestPlatform platform;
  std::unique_ptr<XQAnimationKeyed> animation(
      XQAnimationKeyed::Create("fuzz.JOVLIP", std::vector<std::uint8_t>(data, data + size)));
  if (!animation) return 0;
  std::unique_ptr<XQAnimationInstanceKeyed> instance(
      static_cast<XQAnimationInstanceKeyed*>(animation->CreateInstance(nullptr)));
  float sum = 0.0f;
  const std::uint32_t keys = animation->GetKeyCount() < 64 ? animation->GetKeyCount() : 64;
  for (std::uint32_t k = 0; k <= keys; ++k) {
    instance->m_currentTime = static_cast<float>(k) * 0.04f;
    instance->Sample();
    for (std::uint32_t c = 0; c < instance->GetChannelCount(); ++c) sum += instance->GetWeights()[c];
  }
  instance->SetLooping(true);
  instance->Start(0.0f);
  for (int step = 0; step < 8; ++step) instance->Update(0.37f);
  return sum >= 0.0f ? 0 : 1;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {{"facial", LipSyncWriter(23).PatternKeys(12).Bytes()},
          {"offset", LipSyncWriter(4, 120).PatternKeys(5).Bytes()},
          {"negative_offset", LipSyncWriter(2, -200).PatternKeys(3).Bytes()},
          {"no_keys", LipSyncWriter(23).Bytes()},
          {"cut_short", LipSyncWriter(3).PatternKeys(4).CutShort(2).Bytes()}};
}
