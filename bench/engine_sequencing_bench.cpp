// Benchmarks of the sequencing curves against plain baselines in the same
// run: the sine-wave ramp's evaluation against std::sin of the same inputs,
// and the ten-point one-dimensional Bezier ramp against a plain Bernstein sum
// with std::pow and precomputed binomials. Before timing, each checks that
// both sides give the same answer.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/scene/QyDefRampMultiPointBezier1D.h"
#include "engine/scene/QyDefRampSinWave.h"

namespace {

constexpr int kInputs = 1024;
constexpr float kTwoPi = 6.2831855f;

std::vector<float> Inputs() {
  std::vector<float> inputs(kInputs);
  for (int i = 0; i < kInputs; ++i) inputs[i] = static_cast<float>(i) / kInputs;
  return inputs;
}

// --- Sine wave ------------------------------------------------------------------------------

float PlainSine(float x) {
  return (std::sin(kTwoPi * x) + 1.0f) * 0.5f;
}

float SumSineRamp(QyDefRampSinWave& ramp, const std::vector<float>& inputs) {
  float sum = 0.0f;
  for (float x : inputs) sum += ramp.Evaluate(x, 1, 1);
  return sum;
}

float SumPlainSine(const std::vector<float>& inputs) {
  float sum = 0.0f;
  for (float x : inputs) sum += PlainSine(x);
  return sum;
}

void BM_SineRampEvaluate(benchmark::State& state) {
  QyNodePtr held(new QyDefRampSinWave);
  auto& ramp = *static_cast<QyDefRampSinWave*>(held.Get());
  const std::vector<float> inputs = Inputs();
  BenchCheckEqual(SumSineRamp(ramp, inputs), SumPlainSine(inputs), "sum of the sine values");
  for (auto _ : state) benchmark::DoNotOptimize(SumSineRamp(ramp, inputs));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_SineRampEvaluate);

void BM_SinePlainBaseline(benchmark::State& state) {
  const std::vector<float> inputs = Inputs();
  for (auto _ : state) benchmark::DoNotOptimize(SumPlainSine(inputs));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_SinePlainBaseline);

// --- Bezier curve of ten points -------------------------------------------------------------------

constexpr int kPoints = 10;

float PointY(int i) {
  return static_cast<float>((i * 7) % 5) * 0.25f;
}

struct PlainBezier {
  float binomials[kPoints];
  float ys[kPoints];
  PlainBezier() {
    for (int k = 0; k < kPoints; ++k) {
      binomials[k] = QyRampBinomial(kPoints - 1, static_cast<std::uint32_t>(k));
      ys[k] = PointY(k);
    }
  }
  float operator()(float w) const {
    float c = 0.0f;
    for (int k = 0; k < kPoints; ++k) {
      const auto wk = static_cast<float>(std::pow(static_cast<double>(w), static_cast<double>(k)));
      const auto rest = static_cast<float>(std::pow(static_cast<double>(1.0f - w), kPoints - 1 - k));
      c += binomials[k] * wk * rest * ys[k];
    }
    return c;
  }
};

float SumBezierRamp(QyDefRampMultiPointBezier1D& ramp, const std::vector<float>& inputs) {
  float sum = 0.0f;
  for (float x : inputs) sum += ramp.Curve(x);
  return sum;
}

float SumPlainBezier(const PlainBezier& plain, const std::vector<float>& inputs) {
  float sum = 0.0f;
  for (float x : inputs) sum += plain(x);
  return sum;
}

void BM_Bezier1DTenPoints(benchmark::State& state) {
  QyNodePtr held(new QyDefRampMultiPointBezier1D);
  auto& ramp = *static_cast<QyDefRampMultiPointBezier1D*>(held.Get());
  std::vector<QyRampPoint> points;
  points.reserve(kPoints);
  for (int i = 0; i < kPoints; ++i)
    points.push_back(QyRampPoint{static_cast<float>(i) / (kPoints - 1), PointY(i)});
  BenchCheckEqual(ramp.SetPoints(points.data(), kPoints), true, "points taken");
  const std::vector<float> inputs = Inputs();
  BenchCheckEqual(SumBezierRamp(ramp, inputs), SumPlainBezier(PlainBezier(), inputs),
                  "sum of the curve values");
  for (auto _ : state) benchmark::DoNotOptimize(SumBezierRamp(ramp, inputs));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Bezier1DTenPoints);

void BM_Bezier1DPlainBaseline(benchmark::State& state) {
  const PlainBezier plain;
  const std::vector<float> inputs = Inputs();
  for (auto _ : state) benchmark::DoNotOptimize(SumPlainBezier(plain, inputs));
  state.SetItemsProcessed(state.iterations() * kInputs);
}
BENCHMARK(BM_Bezier1DPlainBaseline);

}  // namespace

BENCHMARK_MAIN();
