// Benchmarks of the post effects against plain baselines in the same run:
// - a hit of the post-process pool (`GetTarget` of a target made before)
//   against reading the same slot of a plain 8 x 20 pointer array by a
//   precomputed index;
// - the adaptive gamma's analysis of a 64 x 64 image (histogram, measures
//   and adaptation) against a plain 256-bin histogram of the same 4,096
//   bytes.
// Before timing, both sides must give the same answer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/core/QyNodePtr.h"
#include "engine/effects/QyPostProcessManagerBase.h"
#include "engine/effects/QySgGammaCorrection.h"
#include "engine/render/QyDeviceState.h"
#include "engine/render/QyTextureManager.h"
#include "engine/render/QyWindowManager.h"
#include "tests/support/TestPlatform.h"

namespace {

constexpr std::uint32_t kKind = 3;
constexpr std::uint32_t kSize = 512;

/// The pool on the recording device with one target made.
struct PoolWorld {
  PoolWorld() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 64;
    parameters.backBufferHeight = 64;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    windows.SetBackBufferSize(64, 64);
    textures.Init();
    textures.PostInit();
    target = post.GetTarget(kKind, kSize, 0);
    BenchCheck(target != nullptr, "the pool makes its target");
  }
  ~PoolWorld() {
    post.ReleaseTargets();
    textures.UnbindAll();
    textures.PreShutdown();
    QyDeviceState::Get().SetDevice(nullptr);
  }

  TestGpuDevice device;
  QyWindowManager windows;
  QyTextureManager textures;
  QyPostProcessManagerBase post;
  QyNodeBase* target = nullptr;
};

void BM_PoolHit(benchmark::State& state) {
  PoolWorld world;
  std::uint32_t kind = kKind;
  std::uint32_t size = kSize;
  for (auto _ : state) {
    // Arguments as unknown to the compiler as the baseline's index.
    benchmark::DoNotOptimize(kind);
    benchmark::DoNotOptimize(size);
    benchmark::DoNotOptimize(world.post.GetTarget(kind, size, 0));
  }
}
BENCHMARK(BM_PoolHit);

void BM_PlainSlotRead(benchmark::State& state) {
  PoolWorld world;
  QyNodeBase* table[8][20] = {};
  table[kKind][9] = world.target;
  std::uint32_t index = kKind * 20 + 9;
  BenchCheck(world.post.GetTarget(kKind, kSize, 0) == (&table[0][0])[index], "the same target");
  QyNodeBase* const* flat = &table[0][0];
  for (auto _ : state) {
    benchmark::DoNotOptimize(index);
    benchmark::DoNotOptimize(flat[index]);
  }
}
BENCHMARK(BM_PlainSlotRead);

/// A 64 x 64 image of 32-bit texels with a spread of levels.
std::vector<std::uint8_t> Image() {
  std::vector<std::uint8_t> texels(64u * 64u * 4u, 0xFF);
  for (std::uint32_t i = 0; i < 64u * 64u; ++i) texels[i * 4] = static_cast<std::uint8_t>((i * 37u) >> 4);
  return texels;
}

void PlainHistogram(const std::vector<std::uint8_t>& texels, std::uint32_t (&bins)[256]) {
  for (std::uint32_t& bin : bins) bin = 0;
  for (std::size_t i = 0; i < texels.size(); i += 4) ++bins[texels[i]];
}

void CheckHistograms() {
  const std::vector<std::uint8_t> texels = Image();
  QyNodePtr hold(new QySgGammaCorrection);
  auto& gamma = static_cast<QySgGammaCorrection&>(*hold);
  gamma.Analyse(texels.data(), 64 * 4);
  std::uint32_t bins[256];
  PlainHistogram(texels, bins);
  for (std::uint32_t i = 0; i < 256; ++i) {
    const auto counted = static_cast<std::uint32_t>(std::lround(gamma.GetHistogram()[i] * 4096.0f));
    BenchCheckEqual(counted, bins[i], "histogram bin");
  }
}

void BM_GammaAnalysis(benchmark::State& state) {
  CheckHistograms();
  const std::vector<std::uint8_t> texels = Image();
  QyNodePtr hold(new QySgGammaCorrection);
  auto& gamma = static_cast<QySgGammaCorrection&>(*hold);
  for (auto _ : state) {
    gamma.Analyse(texels.data(), 64 * 4);
    gamma.Adapt(0.05f);
    benchmark::DoNotOptimize(gamma.GetMid());
  }
}
BENCHMARK(BM_GammaAnalysis);

void BM_PlainHistogram(benchmark::State& state) {
  const std::vector<std::uint8_t> texels = Image();
  std::uint32_t bins[256];
  for (auto _ : state) {
    PlainHistogram(texels, bins);
    benchmark::DoNotOptimize(bins);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainHistogram);

}  // namespace

BENCHMARK_MAIN();
