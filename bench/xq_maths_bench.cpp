// The framework's Euler-to-matrix conversion against its floor: the six sines
// and cosines it needs, computed alone. The ratio shows what the matrix
// assembly adds. Also the 4x4 product against the engine's. Before timing,
// both sides are checked to give the same values.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchCheck.h"
#include "engine/common/QyMatrix44.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4.h"

namespace {

// Angles that vary per iteration so nothing is folded away.
XQEuler AnglesFor(int i) {
  const float f = static_cast<float>(i & 1023) * 0.0061f;
  return XQEuler(f - 3.0f, 0.5f * f - 1.5f, 2.0f - f);
}

// The matrix's first row is made of the same sines and cosines.
void CheckSines() {
  for (int i = 0; i < 1024; ++i) {
    const XQEuler e = AnglesFor(i);
    XQMatrix4 m;
    m.SetFromEuler(e);
    const float cp = std::cos(e.m_pan);
    const float sp = std::sin(e.m_pan);
    const float cr = std::cos(e.m_roll);
    const float sr = std::sin(e.m_roll);
    BenchCheck(m.right.x == cp * cr && m.right.y == cp * sr && m.right.z == -sp,
               "the matrix holds other sines and cosines");
  }
}

void BM_SinesAndCosinesOnly(benchmark::State& state) {
  CheckSines();
  int i = 0;
  for (auto _ : state) {
    const XQEuler e = AnglesFor(i++);
    float values[6] = {std::cos(e.m_pan),  std::sin(e.m_pan),  std::cos(e.m_tilt),
                       std::sin(e.m_tilt), std::cos(e.m_roll), std::sin(e.m_roll)};
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_SinesAndCosinesOnly);

void BM_XQMatrix4SetFromEuler(benchmark::State& state) {
  CheckSines();
  XQMatrix4 m;
  int i = 0;
  for (auto _ : state) {
    m.SetFromEuler(AnglesFor(i++));
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_XQMatrix4SetFromEuler);

// Both products of the same matrices are equal, element for element.
void CheckProducts() {
  XQMatrix4 a;
  a.SetFromEuler(XQEuler(0.3f, 0.2f, 0.1f));
  XQMatrix4 b;
  b.SetFromEuler(XQEuler(-1.1f, 0.7f, 2.3f));
  XQMatrix4 framework;
  a.Multiply(b, framework);
  QyMatrix44 engine;
  QyMatrix44::MultiplyInto(a.ToEngine(), b.ToEngine(), engine);
  const QyMatrix44 got = framework.ToEngine();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) BenchCheckEqual(got.m[r][c], engine.m[r][c], "matrix product element");
  }
}

void BM_QyMatrix44Multiply(benchmark::State& state) {
  CheckProducts();
  QyMatrix44 a;
  a.SetRotationAxisAngle(QyVector3(0.6f, 0.0f, 0.8f), 0.3f);
  QyMatrix44 b = a;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    QyMatrix44::MultiplyInto(a, b, b);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_QyMatrix44Multiply);

void BM_XQMatrix4Multiply(benchmark::State& state) {
  CheckProducts();
  XQMatrix4 a;
  a.SetFromEuler(XQEuler(0.3f, 0.2f, 0.1f));
  XQMatrix4 b = a;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    a.Multiply(b, b);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_XQMatrix4Multiply);

}  // namespace

BENCHMARK_MAIN();
