// Benchmarks of the material and shader hot paths against plain baselines in
// the same run: a shader-cache hit for each of the 251 warm-up keys against a
// `std::unordered_map` lookup of the same four-word keys, and a material's
// `SetRenderStates` with every shadow warm (nothing reaches the device)
// against the plain comparisons of the same shadowed values. Before timing,
// each checks that both sides agree: every key finds its own entry, and the
// warm draw sends nothing. Last, generating the source of a normal-and-gloss
// key against converting that source to GLSL (both stages, uncached), the
// work that follows every generation.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderGenerators.h"
#include "engine/draw/QyShaderManager.h"
#include "platform/shader/ShaderConverter.h"
#include "tests/support/TestPlatform.h"

namespace {

struct KeyHash {
  std::size_t operator()(const QyShaderKey& key) const {
    std::size_t h = 0;
    for (std::uint32_t word : key.m_auiWords) h = h * 0x9E3779B97F4A7C15ull + word;
    return h;
  }
};

std::vector<QyShaderKey> WarmUpKeys() {
  std::vector<QyShaderKey> keys;
  for (std::uint32_t i = 0; i < QyShaderManager::WARM_UP_KEYS; ++i)
    keys.push_back(QyShaderManager::GetWarmUpKey(i));
  return keys;
}

// --- Shader-cache hits ---------------------------------------------------------------------

void BM_GetShaderHit(benchmark::State& state) {
  QyShaderManager shaders;
  const std::vector<QyShaderKey> keys = WarmUpKeys();
  for (std::uint32_t i = 0; i < QyShaderManager::WARM_UP_KEYS; ++i) shaders.WarmUpOne();
  std::unordered_map<QyShaderKey, std::uint32_t, KeyHash> map;
  for (std::uint32_t i = 0; i < keys.size(); ++i) map.emplace(keys[i], i);
  for (const QyShaderKey& key : keys) {
    BenchCheck(shaders.GetShader(nullptr, key, nullptr)->GetKey() == key, "the cache finds each key");
    BenchCheck(keys[map.at(key)] == key, "the map finds each key");
  }
  BenchCheckEqual(shaders.GetBuiltCount(), QyShaderManager::WARM_UP_KEYS, "no key built twice");
  for (auto _ : state) {
    for (const QyShaderKey& key : keys) benchmark::DoNotOptimize(shaders.GetShader(nullptr, key, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_GetShaderHit);

void BM_UnorderedMapLookup(benchmark::State& state) {
  const std::vector<QyShaderKey> keys = WarmUpKeys();
  std::unordered_map<QyShaderKey, std::uint32_t, KeyHash> map;
  for (std::uint32_t i = 0; i < keys.size(); ++i) map.emplace(keys[i], i);
  for (auto _ : state) {
    for (const QyShaderKey& key : keys) benchmark::DoNotOptimize(map.find(key));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
}
BENCHMARK(BM_UnorderedMapLookup);

// --- Warm SetRenderStates ------------------------------------------------------------------

struct WarmDraw {
  WarmDraw() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 8;
    parameters.backBufferHeight = 8;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    section.m_RenderParams.Init();
    section.m_RenderParams.m_vAmbientColour = QyVector4(0.2f, 0.2f, 0.2f, 1.0f);
    material.AddPixelConstant(4, QyVector4(1.0f, 0.5f, 0.25f, 1.0f));
    material.SetRenderStates(section);
    device.ClearCalls();
  }
  ~WarmDraw() { QyDeviceState::Get().SetDevice(nullptr); }
  WarmDraw(const WarmDraw&) = delete;
  WarmDraw& operator=(const WarmDraw&) = delete;

  TestGpuDevice device;
  QyShaderManager shaders;
  QyDeferredSection section;
  QyDefMaterialNode material;
};

void BM_SetRenderStatesWarm(benchmark::State& state) {
  WarmDraw draw;
  BenchCheckEqual(draw.material.SetRenderStates(draw.section), 1, "the section draws");
  BenchCheckEqual(draw.device.calls().size(), std::size_t{0}, "device calls of a warm draw");
  for (auto _ : state) benchmark::DoNotOptimize(draw.material.SetRenderStates(draw.section));
}
BENCHMARK(BM_SetRenderStatesWarm);

// The plain work of a warm draw: the state word and the eleven shadowed
// registers compared with their cached values.
void BM_CompareShadowsPlain(benchmark::State& state) {
  WarmDraw draw;
  struct Register {
    bool pixel;
    std::uint32_t reg;
  };
  const Register registers[] = {{false, 33}, {false, 34}, {false, 51}, {false, 26}, {true, 2},
                                {true, 0},   {false, 60}, {false, 64}, {false, 68}, {true, 4}};
  float values[10][16];
  const QyDeviceState& shadow = QyDeviceState::Get();
  for (int i = 0; i < 10; ++i) {
    const std::uint32_t count = registers[i].pixel || registers[i].reg < 60 ? 1 : 4;
    for (std::uint32_t r = 0; r < count; ++r) {
      const float* cached = registers[i].pixel ? shadow.GetPixelConstant(registers[i].reg + r)
                                               : shadow.GetVertexConstant(registers[i].reg + r);
      std::memcpy(values[i] + 4 * r, cached, 16);
    }
  }
  const std::uint32_t word = draw.material.GetRenderStateWord();
  for (auto _ : state) {
    int differing = word != QY_MATERIAL_DEFAULT_RENDER_STATE ? 1 : 0;
    for (int i = 0; i < 10; ++i) {
      const std::uint32_t count = registers[i].pixel || registers[i].reg < 60 ? 1 : 4;
      const float* cached = registers[i].pixel ? shadow.GetPixelConstant(registers[i].reg)
                                               : shadow.GetVertexConstant(registers[i].reg);
      differing += std::memcmp(values[i], cached, 16 * count) != 0 ? 1 : 0;
    }
    benchmark::DoNotOptimize(differing);
  }
}
BENCHMARK(BM_CompareShadowsPlain);

// --- Generating a normal-and-gloss source -----------------------------------------------------

// Normal, gloss and base stages, two lights, prelighting.
const QyShaderKey kNormalGloss{{(7u << 1) | (1u << 17) | (1u << 20) | 0x1000u, 0xCD1, 0, 0x1121}};

void BM_GenerateNormalGlossSource(benchmark::State& state) {
  QyShader shader(kNormalGloss, 0);
  const char* text = shader.GetSource();
  BenchCheck(text != nullptr, "the key has a source");
  BenchCheck(std::strstr(text, "pow(saturate(dot(Normal, H)), power)") != nullptr,
             "the gloss piece is in it");
  for (auto _ : state) {
    shader.GetKeyForWrite() = kNormalGloss;
    benchmark::DoNotOptimize(shader.GetSource());
  }
}
BENCHMARK(BM_GenerateNormalGlossSource);

void BM_ConvertNormalGlossSource(benchmark::State& state) {
  QyShader shader(kNormalGloss, 0);
  const std::string text = shader.GetSource();
  platform::ShaderConversion conversion;
  std::string errors;
  for (auto _ : state) {
    platform::ShaderConverter::ClearCache();
    BenchCheck(platform::ShaderConverter::Convert(platform::GpuShaderStage::Vertex, text, "VS_main",
                                                  conversion, errors),
               "the vertex stage converts");
    BenchCheck(platform::ShaderConverter::Convert(platform::GpuShaderStage::Pixel, text, "PS_main",
                                                  conversion, errors),
               "the pixel stage converts");
  }
}
BENCHMARK(BM_ConvertNormalGlossSource)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
