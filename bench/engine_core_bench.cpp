// Engine core against plain baselines in the same run:
// - copying and dropping a reference handle to a node against copying and
//   dropping a std::shared_ptr to the same kind of object; first while the
//   process has a single thread (both change their counts without a bus lock),
//   then after a second thread has existed (both interlocked).

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"

namespace {

void CopyNodePtr(benchmark::State& state) {
  QyNodePtr held(new QyNodeBase);
  for (auto _ : state) {
    QyNodePtr copy(held);
    benchmark::DoNotOptimize(copy);
  }
}

void CopySharedPtr(benchmark::State& state) {
  std::shared_ptr<QyNodeBase> held = std::make_shared<QyNodeBase>();
  for (auto _ : state) {
    std::shared_ptr<QyNodeBase> copy(held);
    benchmark::DoNotOptimize(copy);
  }
}

// From the first call on, the process has had a second thread.
void StartASecondThread() {
  static const bool started = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)started;
}

void BM_QyNodePtrCopyRelease(benchmark::State& state) {
  CopyNodePtr(state);
}
BENCHMARK(BM_QyNodePtrCopyRelease);

void BM_SharedPtrCopyRelease(benchmark::State& state) {
  CopySharedPtr(state);
}
BENCHMARK(BM_SharedPtrCopyRelease);

void BM_QyNodePtrCopyReleaseThreaded(benchmark::State& state) {
  StartASecondThread();
  CopyNodePtr(state);
}
BENCHMARK(BM_QyNodePtrCopyReleaseThreaded);

void BM_SharedPtrCopyReleaseThreaded(benchmark::State& state) {
  StartASecondThread();
  CopySharedPtr(state);
}
BENCHMARK(BM_SharedPtrCopyReleaseThreaded);

}  // namespace

BENCHMARK_MAIN();
