// The engine's class catalogue against plain baselines in the same run:
// - building and taking down the engine's world (199 class registrations with
//   their prototypes, the static managers, the particle containers) against
//   allocating and deleting the same number of plain polymorphic objects
//   kept in a vector;
// - finding each class that the managers list by its tag and instance size
//   (what the package loader does per stored block) against a linear search
//   of a plain vector of the same tags and sizes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyThreadManager.h"
#include "engine/shell/QyEngineBootstrap.h"

namespace {

constexpr int kRegistrations = 199;

void BM_QyEngineBootstrapStartupTeardown(benchmark::State& state) {
  for (auto _ : state) {
    QyEngineBootstrap::Startup();
    benchmark::DoNotOptimize(QyClassRegistry::GetCount());
    QyEngineBootstrap::Teardown();
  }
}
BENCHMARK(BM_QyEngineBootstrapStartupTeardown);

struct PlainObject {
  virtual ~PlainObject() = default;
  std::uint32_t words[48] = {};
};

void BM_PlainObjectsNewDelete(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<PlainObject>> objects;
    objects.reserve(16);
    for (int i = 0; i < kRegistrations; ++i) objects.push_back(std::make_unique<PlainObject>());
    benchmark::DoNotOptimize(objects.data());
    while (!objects.empty()) objects.pop_back();
  }
}
BENCHMARK(BM_PlainObjectsNewDelete);

struct Entry {
  std::uint32_t tag;
  std::uint32_t size;
};

// The tags and sizes of every class the managers list, with the managers'
// class lists filled as their Init does (the thread manager, which lists
// nothing and would start its threads, is left out).
std::vector<Entry> ListedClasses() {
  QyEngineBootstrap::Startup();
  std::vector<Entry> entries;
  for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) {
    if (m == QyThreadManager::Find()) continue;
    m->Init();
    for (QyClassDesc* desc : m->GetClasses()) {
      entries.push_back(Entry{desc->GetClassId().m_uiTag, desc->GetClassId().m_uiInstanceSize});
    }
  }
  return entries;
}

void BM_QyClassRegistryFindVTableCatalogue(benchmark::State& state) {
  const std::vector<Entry> entries = ListedClasses();
  std::size_t i = 0;
  for (auto _ : state) {
    QyClassDesc* found = nullptr;
    benchmark::DoNotOptimize(QyClassRegistry::FindVTable(&found, entries[i].tag, entries[i].size));
    benchmark::DoNotOptimize(found);
    i = (i + 1) % entries.size();
  }
  state.counters["classes"] = static_cast<double>(entries.size());
  QyEngineBootstrap::Teardown();
}
BENCHMARK(BM_QyClassRegistryFindVTableCatalogue);

void BM_VectorFindTagCatalogue(benchmark::State& state) {
  const std::vector<Entry> entries = ListedClasses();
  QyEngineBootstrap::Teardown();
  std::size_t i = 0;
  for (auto _ : state) {
    const Entry& wanted = entries[i];
    const Entry* found = nullptr;
    for (const Entry& entry : entries) {
      if (entry.tag == wanted.tag) {
        found = entry.size == wanted.size ? &entry : nullptr;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
    i = (i + 1) % entries.size();
  }
}
BENCHMARK(BM_VectorFindTagCatalogue);

}  // namespace

BENCHMARK_MAIN();
