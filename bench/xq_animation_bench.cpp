// The animation manager's lookup, a lip-sync instance's update and the
// manual blend controller's update, against plain loops doing the same work.
//
// - `FindAnimation` of the last of 384 loaded animations (256 cached, 128
//   on demand), against `XQHashStr` and a linear search of a plain array of
//   the 384 hashes.
// - A looping lip-sync instance's `Update` with 23 channels, against a loop
//   that turns the 23 bytes of a key into weights.
// - The manual blend controller's `Update` with 7 entries over a model's
//   animator, against `UpdateTreeOfClass` of that animator's subtree alone.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/core/QyFrameState.h"
#include "engine/scene/QySgAnimatorNode.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/LipSyncWriter.h"
#include "xq/animation/QyJovBranshValidate.h"
#include "xq/animation/XQAnimationControllerSkeletonRWBlendManual.h"
#include "xq/animation/XQAnimationInstanceKeyed.h"
#include "xq/animation/XQAnimationKeyed.h"
#include "xq/logic/XQLogic.h"
#include "xq/util/XQHashStr.h"

namespace {

constexpr std::uint32_t kChannels = 23;
constexpr std::uint32_t kKeys = 1000;

std::string AnimationName(int i) {
  return "anims\\character_" + std::to_string(i) + ".QPC";
}

// A manager holding 256 cached and 128 on-demand animations.
struct FullManager {
  FullManager() {
    for (int i = 0; i < 256; ++i) platform.Animations().CacheAnimation(AnimationName(i).c_str(), 1);
    for (int i = 256; i < 384; ++i) platform.Animations().GetAnimation(AnimationName(i).c_str());
    for (int i = 0; i < 384; ++i) hashes[i] = XQHashStr::Hash(AnimationName(i).c_str());
  }
  AnimationFilePlatform platform;
  std::array<std::uint32_t, 384> hashes{};
};

int BaselineFind(const std::array<std::uint32_t, 384>& hashes, const char* name) {
  const std::uint32_t hash = XQHashStr::Hash(name);
  for (std::size_t i = 0; i < hashes.size(); ++i)
    if (hashes[i] == hash) return static_cast<int>(i);
  return -1;
}

void BM_FindAnimation(benchmark::State& state) {
  FullManager full;
  const std::string last = AnimationName(383);
  XQAnimationManager& manager = full.platform.Animations();
  BenchCheck(manager.FindAnimation(last.c_str()) == manager.GetOnDemandAnimation(127),
             "the last one is found");
  BenchCheckEqual(BaselineFind(full.hashes, last.c_str()), 383, "the baseline finds it last");
  for (auto _ : state) benchmark::DoNotOptimize(manager.FindAnimation(last.c_str()));
}
BENCHMARK(BM_FindAnimation);

void BM_FindAnimationBaseline(benchmark::State& state) {
  FullManager full;
  const std::string last = AnimationName(383);
  for (auto _ : state) benchmark::DoNotOptimize(BaselineFind(full.hashes, last.c_str()));
}
BENCHMARK(BM_FindAnimationBaseline);

// The plain work of one keyed update: the key of a time and its bytes as
// weights.
void BaselineWeights(const XQAnimationKeyed& animation, float seconds, float* weights) {
  const std::int64_t index = static_cast<std::int64_t>(seconds * 1000.0f) / 40;
  const std::uint8_t* key = animation.GetKey(static_cast<std::uint32_t>(index % kKeys));
  for (std::uint32_t c = 0; c < kChannels; ++c) weights[c] = static_cast<float>(key[c]) / 255.0f;
}

struct PlayingLips {
  PlayingLips()
      : animation(
            XQAnimationKeyed::Create("lips.JOVLIP", LipSyncWriter(kChannels).PatternKeys(kKeys).Bytes())),
        instance(static_cast<XQAnimationInstanceKeyed*>(animation->CreateInstance(nullptr))) {
    instance->SetLooping(true);
    instance->Start(0.0f);
  }
  AnimationTestPlatform platform;
  std::unique_ptr<XQAnimationKeyed> animation;
  std::unique_ptr<XQAnimationInstanceKeyed> instance;
};

void BM_KeyedUpdate(benchmark::State& state) {
  PlayingLips lips;
  lips.instance->Update(0.5f);
  std::array<float, kChannels> expected{};
  BaselineWeights(*lips.animation, lips.instance->m_currentTime, expected.data());
  for (std::uint32_t c = 0; c < kChannels; ++c)
    BenchCheckEqual(lips.instance->GetWeights()[c], expected[c], "the weights of the same key");
  for (auto _ : state) {
    lips.instance->Update(0.017f);
    benchmark::DoNotOptimize(lips.instance->GetWeights());
  }
}
BENCHMARK(BM_KeyedUpdate);

void BM_KeyedUpdateBaseline(benchmark::State& state) {
  PlayingLips lips;
  std::array<float, kChannels> weights{};
  float seconds = 0.0f;
  for (auto _ : state) {
    seconds += 0.017f;
    if (seconds >= 40.0f) seconds -= 40.0f;
    BaselineWeights(*lips.animation, seconds, weights.data());
    benchmark::DoNotOptimize(weights.data());
  }
}
BENCHMARK(BM_KeyedUpdateBaseline);

// A character's controller of 7 entries cross-fading over a model's
// animator, in a running engine (so that the streams sample).
struct BlendingCharacter {
  BlendingCharacter() {
    g_logicClock = 0.0f;
    QyFrameState::SetBufferIndices(0, 0);
    for (int i = 0; i < 7; ++i) {
      animations.push_back(rig.Animation(("move" + std::to_string(i) + ".QPC").c_str(), 2.0f));
      controller.PlayAnimation(animations.back().get(), 0.0f, 1.0e6f, true);
    }
  }
  ~BlendingCharacter() { controller.RemoveAllEntries(); }
  HeadlessEngine engine;
  AnimationTestPlatform platform;
  AnimatedModelRig rig;
  std::vector<std::unique_ptr<XQAnimationQy>> animations;
  XQAnimationControllerSkeletonRWBlendManual controller{&rig.model, 7};
};

void BaselinePose(QySgAnimatorNode* animator) {
  animator->UpdateTreeOfClass(kXQPoseUpdateMask, &QyJovBranshValidate::ms_instance, kXQAnimationStreamTag);
}

void BM_ManualBlendUpdate(benchmark::State& state) {
  BlendingCharacter character;
  BenchCheckEqual(character.controller.m_numberOfEntries, 7u, "seven entries");
  character.controller.Update(0.01f);
  const float blended = character.rig.Animator()->GetChannelStates(0)[0].m_qRotation.w;
  BaselinePose(character.rig.Animator());
  BenchCheckEqual(character.rig.Animator()->GetChannelStates(0)[0].m_qRotation.w, blended,
                  "the pose of the same streams");
  for (auto _ : state) benchmark::DoNotOptimize(character.controller.Update(0.01f));
}
BENCHMARK(BM_ManualBlendUpdate);

void BM_ManualBlendUpdateBaseline(benchmark::State& state) {
  BlendingCharacter character;
  character.controller.Update(0.01f);
  for (auto _ : state) {
    BaselinePose(character.rig.Animator());
    benchmark::DoNotOptimize(character.rig.Animator()->GetChannelStates(0));
  }
}
BENCHMARK(BM_ManualBlendUpdateBaseline);

}  // namespace

BENCHMARK_MAIN();
