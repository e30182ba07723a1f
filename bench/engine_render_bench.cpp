// Benchmarks of the renderer's recording path against plain baselines in the
// same run: adding a deferred section to a window's bucket against copying it
// into a reserved array, and sorting a bucket of 2,000 random sort values
// against the bubble sort that defines the drawing order. Before timing, each
// checks that both sides agree (records kept, drawing order) and that adding
// sections allocates nothing once the bucket has grown.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "engine/core/QyFrameState.h"
#include "engine/render/QyDeferredSection.h"
#include "engine/render/QyRenderBucket.h"
#include "engine/render/QySgWindowNode.h"

namespace {

constexpr int kSections = 1000;
constexpr int kSortValues = 2000;

QyDeferredSection MakeSection() {
  QyDeferredSection section;
  section.m_RenderParams.Init();
  section.m_fSortValue = 1.5f;
  section.m_matWVP.m[1][1] = 2.0f;
  return section;
}

// --- Recording ----------------------------------------------------------------------------

void AddToWindow(QySgWindowBaseNode& window, const QyDeferredSection& section) {
  for (int i = 0; i < kSections; ++i) window.AddDeferredSection(0, section);
}

void CopyToArray(std::vector<QyDeferredSection>& array, const QyDeferredSection& section) {
  for (int i = 0; i < kSections; ++i) array.push_back(section);
}

void CheckRecording() {
  QyFrameState::SetBufferIndices(0, 1);
  QyNodePtr handle(new QySgWindowNode);
  auto& window = static_cast<QySgWindowBaseNode&>(*handle);
  const QyDeferredSection section = MakeSection();
  std::vector<QyDeferredSection> array;
  array.reserve(kSections);
  // Warm-up: the bucket grows to its size once.
  AddToWindow(window, section);
  window.GetBucket(0, 0).Clear();
  const std::size_t before = g_allocations.load();
  AddToWindow(window, section);
  BenchCheckEqual(g_allocations.load() - before, std::size_t{0}, "allocations while adding after warm-up");
  CopyToArray(array, section);
  BenchCheckEqual(window.GetBucket(0, 0).GetCount(), static_cast<std::uint32_t>(array.size()),
                  "records kept");
  BenchCheck(window.GetBucket(0, 0)[kSections - 1].m_matWVP.m[1][1] == array.back().m_matWVP.m[1][1],
             "the last record's matrix");
  window.GetBucket(0, 0).Clear();
}

void BM_AddDeferredSection(benchmark::State& state) {
  CheckRecording();
  QyFrameState::SetBufferIndices(0, 1);
  QyNodePtr handle(new QySgWindowNode);
  auto& window = static_cast<QySgWindowBaseNode&>(*handle);
  window.ReserveBuckets(kSections);
  const QyDeferredSection section = MakeSection();
  for (auto _ : state) {
    AddToWindow(window, section);
    benchmark::DoNotOptimize(window.GetBucket(0, 0).GetCount());
    window.GetBucket(0, 0).Clear();
  }
  state.SetItemsProcessed(state.iterations() * kSections);
}
BENCHMARK(BM_AddDeferredSection);

void BM_CopyToReservedArray(benchmark::State& state) {
  const QyDeferredSection section = MakeSection();
  std::vector<QyDeferredSection> array;
  array.reserve(kSections);
  for (auto _ : state) {
    CopyToArray(array, section);
    benchmark::DoNotOptimize(array.data());
    array.clear();
  }
  state.SetItemsProcessed(state.iterations() * kSections);
}
BENCHMARK(BM_CopyToReservedArray);

// --- Sorting ------------------------------------------------------------------------------

std::vector<float> RandomValues() {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> value(0.0f, 100.0f);
  std::vector<float> values(kSortValues);
  for (float& each : values) each = value(random);
  return values;
}

// The bubble sort over an index array that defines the order: pass k
// compares neighbours up to count - 1 - k, the first pass filling the index
// array as it goes, until a pass swaps nothing.
void BubbleSort(const std::vector<float>& keys, std::vector<std::uint32_t>& order) {
  const std::size_t count = keys.size();
  order.resize(count);
  if (count == 0) return;
  order[0] = 0;
  for (std::size_t k = 0; k < count; ++k) {
    bool swapped = false;
    for (std::size_t j = 1; j < count - k; ++j) {
      if (k == 0) order[j] = static_cast<std::uint32_t>(j);
      if (keys[order[j - 1]] > keys[order[j]]) {
        std::swap(order[j - 1], order[j]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

void FillBucket(QyRenderBucket& bucket, const std::vector<float>& values) {
  for (float value : values) {
    QyDeferredSection section;
    section.m_fSortValue = value;
    bucket.Add(section);
  }
}

void CheckSorting() {
  const std::vector<float> values = RandomValues();
  QyRenderBucket bucket;
  FillBucket(bucket, values);
  bucket.Sort(true);
  std::vector<std::uint32_t> order;
  BubbleSort(values, order);
  for (std::uint32_t i = 0; i < order.size(); ++i)
    BenchCheck(bucket.GetOrder(i) == order[i], "drawing order");
  bucket.Clear();
}

void BM_SortBucket(benchmark::State& state) {
  CheckSorting();
  QyRenderBucket bucket;
  FillBucket(bucket, RandomValues());
  for (auto _ : state) {
    bucket.Sort(true);
    benchmark::DoNotOptimize(bucket.GetOrder(0));
  }
  bucket.Clear();
}
BENCHMARK(BM_SortBucket);

void BM_BubbleSort(benchmark::State& state) {
  const std::vector<float> values = RandomValues();
  std::vector<std::uint32_t> order;
  for (auto _ : state) {
    BubbleSort(values, order);
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(BM_BubbleSort);

}  // namespace

BENCHMARK_MAIN();
