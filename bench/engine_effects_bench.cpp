// Benchmarks of the post effects against plain baselines in the same run:
// - a hit of the post-process pool (`GetTarget` of a target made before)
//   against reading the same slot of a plain 8 x 20 pointer array by a
//   precomputed index;
// - the adaptive gamma's analysis of a 64 x 64 image (histogram, measures
//   and adaptation) against a plain 256-bin histogram of the same 4,096
//   bytes;
// - filling the ribbon strip of a 244-point lightning bolt (5 levels) into
//   the primitive manager against writing the same vertices, colours and
//   indices into preallocated arrays;
// - a strike of that bolt (midpoint displacement and tremble) against
//   drawing as many values from the 15-bit generator alone;
// - the update of a spline lightning arc of 65 points (a figure; its
//   generator draws are checked);
// - a strike of the default branched lightning (the main bolt and its 39
//   branches; a figure).
// Before timing, both sides must give the same answer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/effects/QyDefSfxBranchedLightningNode.h"
#include "engine/effects/QyDefSfxSplineLightningNode.h"
#include "engine/effects/QySfxLightningBolt.h"
#include "engine/effects/QySgGammaCorrection.h"
#include "engine/effects/QySgSfxBranchedLightningNode.h"
#include "engine/effects/QySgSfxSplineLightningNode.h"
#include "engine/render/QyPrimManager.h"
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

/// A struck bolt of 5 levels (244 points) with its ribbon built.
QySfxLightningBolt StruckBolt() {
  QySfxLightningBolt bolt;
  bolt.Init(5);
  bolt.SetJitter(0.1f);
  bolt.SetThickness(0.5f);
  bolt.BuildColours(QyfRGBA(1, 1, 1, 1), QyfRGBA(0.5f, 0.5f, 1, 1), true);
  bolt.Generate(QyVector3(0, 0, 0), QyVector3(10, 0, 0), 2.0f);
  QyMatrix44 camera;
  camera.m[3][2] = -10.0f;
  bolt.BuildGeometry(camera);
  return bolt;
}

/// Draws per chunk before the primitive manager is emptied again.
constexpr int kDrawsPerWindow = 16;

/// The plain fill: what `Draw` writes, into arrays of a chunk's layout.
struct PlainStrip {
  std::vector<float> positions;
  std::vector<std::uint32_t> colours;
  std::vector<float> uvs;
  std::vector<std::uint16_t> indices;

  explicit PlainStrip(std::size_t vertices)
      : positions(vertices * 4), colours(vertices), uvs(vertices * 2), indices(vertices) {}

  void Fill(const QySfxLightningBolt& bolt, float brightness) {
    const auto n = static_cast<std::uint32_t>(bolt.Colours().size());
    const float last = static_cast<float>(n - 1);
    for (std::uint32_t k = 0; k < n; ++k) {
      std::uint32_t colour = 0;
      for (std::uint32_t shift = 0; shift < 32; shift += 8) {
        colour |=
            static_cast<std::uint32_t>(static_cast<float>((bolt.Colours()[k] >> shift) & 0xFFu) * brightness)
            << shift;
      }
      for (std::uint32_t side = 0; side < 2; ++side) {
        const std::uint32_t i = 2 * k + side;
        const QyVector3& p = bolt.Vertices()[i];
        positions[i * 4] = p.x;
        positions[i * 4 + 1] = p.y;
        positions[i * 4 + 2] = p.z;
        positions[i * 4 + 3] = 1.0f;
        colours[i] = colour;
        uvs[i * 2] = static_cast<float>(side);
        uvs[i * 2 + 1] = static_cast<float>(k) / last;
        indices[i] = static_cast<std::uint16_t>(i);
      }
    }
  }
};

void BM_BoltStripFill(benchmark::State& state) {
  const QySfxLightningBolt bolt = StruckBolt();
  QyPrimManager prims;
  prims.Init();
  prims.BeginWindow();
  BenchCheck(bolt.Draw(nullptr, 0.75f), "the strip is accepted");
  PlainStrip plain(bolt.Vertices().size());
  plain.Fill(bolt, 0.75f);
  QyPrimChunk* chunk = prims.GetOpenBatch(0).GetChunk();
  bool same = true;
  for (std::size_t i = 0; i < plain.colours.size(); ++i) {
    same = same && chunk->Colours()[i] == plain.colours[i] &&
           chunk->Positions()[i * 4] == plain.positions[i * 4] && chunk->Indices()[i] == plain.indices[i];
  }
  BenchCheck(same, "the same vertices, colours and indices");
  prims.BeginWindow();
  int draws = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bolt.Draw(nullptr, 0.75f));
    if (++draws == kDrawsPerWindow) {
      // A frame step, as the frame loop makes it: chunks return to the pool.
      prims.Update();
      prims.BeginWindow();
      draws = 0;
    }
  }
  prims.BeginWindow();
}
BENCHMARK(BM_BoltStripFill);

void BM_PlainStripFill(benchmark::State& state) {
  const QySfxLightningBolt bolt = StruckBolt();
  PlainStrip plain(bolt.Vertices().size());
  for (auto _ : state) {
    plain.Fill(bolt, 0.75f);
    benchmark::DoNotOptimize(plain.colours.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainStripFill);

/// Generator values one strike of 5 levels draws: six per displaced pair
/// (1 + 3 + 9 + 27 + 81 pairs), three per point for the tremble.
constexpr int kStrikeDraws = 6 * 121 + 3 * 244;

void BM_BoltStrike(benchmark::State& state) {
  QySfxLightningBolt bolt = StruckBolt();
  QySRand(7);
  bolt.Generate(QyVector3(0, 0, 0), QyVector3(10, 0, 0), 2.0f);
  const std::int32_t afterStrike = QyRand();
  QySRand(7);
  for (int i = 0; i < kStrikeDraws; ++i) QyRand();
  BenchCheck(QyRand() == afterStrike, "the strike draws as many values as the baseline");
  for (auto _ : state) {
    bolt.Generate(QyVector3(0, 0, 0), QyVector3(10, 0, 0), 2.0f);
    benchmark::DoNotOptimize(bolt.JitteredPoints().data());
  }
}
BENCHMARK(BM_BoltStrike);

void BM_SplineUpdate(benchmark::State& state) {
  QyNodePtr definitionHold(new QyDefSfxSplineLightningNode);
  auto* definition = static_cast<QyDefSfxSplineLightningNode*>(definitionHold.Get());
  definition->m_uiNumSegments = 64;
  definition->m_fStrikeLength = -1.0f;
  QyNodePtr nodeHold(new QySgSfxSplineLightningNode);
  auto* node = static_cast<QySgSfxSplineLightningNode*>(nodeHold.Get());
  node->SetDefinition(definition);
  node->PostCreate();
  node->SetControlPoint(1, QyVector3(2, 3, 0));
  node->SetControlPoint(2, QyVector3(6, -3, 0));
  node->SetControlPoint(3, QyVector3(8, 0, 0));
  BenchCheck(node->Points().size() == 65, "65 points");
  QySRand(7);
  node->Update();
  const std::int32_t after = QyRand();
  QySRand(7);
  for (int i = 0; i < 3 + 3 * 65; ++i) QyRand();
  BenchCheck(QyRand() == after, "3 + 3 x 65 generator draws per update");
  for (auto _ : state) {
    node->Update();
    benchmark::DoNotOptimize(node->Points().data());
  }
}
BENCHMARK(BM_SplineUpdate);

void BM_BranchedStrike(benchmark::State& state) {
  QyNodePtr definitionHold(new QyDefSfxBranchedLightningNode);
  auto* definition = static_cast<QyDefSfxBranchedLightningNode*>(definitionHold.Get());
  QyNodePtr nodeHold(new QySgSfxBranchedLightningNode);
  auto* node = static_cast<QySgSfxBranchedLightningNode*>(nodeHold.Get());
  node->SetDefinition(definition);
  node->PostCreate();
  node->m_uiNodeSpace = 0;
  node->m_EndPoint = QyVector3(0, -30, 0);
  BenchCheck(node->GetBranches().size() == 39, "the default 39 branches");
  QySRand(7);
  node->Strike();
  BenchCheck(node->GetRebuildCount() == 0, "the strike needs no rebuild");
  BenchCheck(node->GetBranches().back().GetPointCount() == 4, "the last level's branches have 4 points");
  for (auto _ : state) {
    node->Strike();
    benchmark::DoNotOptimize(node->GetBranches().data());
  }
}
BENCHMARK(BM_BranchedStrike);

void BM_PlainRandomDraws(benchmark::State& state) {
  for (auto _ : state) {
    std::int32_t sum = 0;
    for (int i = 0; i < kStrikeDraws; ++i) sum += QyRand() % 1000;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainRandomDraws);

}  // namespace

BENCHMARK_MAIN();
