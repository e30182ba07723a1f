// The engine's class catalogue against plain baselines in the same run:
// - building and taking down the engine's world (245 class registrations with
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

#include "bench/BenchCheck.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyThreadManager.h"
#include "engine/shell/QyEngineBootstrap.h"

namespace {

constexpr int kRegistrations = 245;

void BM_QyEngineBootstrapStartupTeardown(benchmark::State& state) {
  QyEngineBootstrap::Startup();
  BenchCheckEqual(QyClassRegistry::GetCount(), std::uint32_t{kRegistrations}, "classes registered");
  QyEngineBootstrap::Teardown();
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

std::size_t MakePlainObjects() {
  std::vector<std::unique_ptr<PlainObject>> objects;
  objects.reserve(16);
  for (int i = 0; i < kRegistrations; ++i) objects.push_back(std::make_unique<PlainObject>());
  benchmark::DoNotOptimize(objects.data());
  const std::size_t made = objects.size();
  while (!objects.empty()) objects.pop_back();
  return made;
}

void BM_PlainObjectsNewDelete(benchmark::State& state) {
  BenchCheckEqual(MakePlainObjects(), std::size_t{kRegistrations}, "plain objects made");
  for (auto _ : state) benchmark::DoNotOptimize(MakePlainObjects());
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

/// The baseline's search: the first entry with the tag, if its size matches.
const Entry* VectorFind(const std::vector<Entry>& entries, const Entry& wanted) {
  for (const Entry& entry : entries) {
    if (entry.tag == wanted.tag) return entry.size == wanted.size ? &entry : nullptr;
  }
  return nullptr;
}

/// Both searches find the same class for every listed tag and size (the
/// registry must be started).
void CheckFinds(const std::vector<Entry>& entries) {
  BenchCheck(!entries.empty(), "no class listed");
  for (const Entry& wanted : entries) {
    QyClassDesc* found = nullptr;
    const int result = QyClassRegistry::FindVTable(&found, wanted.tag, wanted.size);
    const Entry* plain = VectorFind(entries, wanted);
    BenchCheckEqual(result, plain ? 1 : 0, "class found by tag and size");
    if (result == 1) {
      BenchCheck(found != nullptr && found->GetClassId().m_uiTag == plain->tag &&
                     found->GetClassId().m_uiInstanceSize == plain->size,
                 "the registry found another class");
    }
  }
}

void BM_QyClassRegistryFindVTableCatalogue(benchmark::State& state) {
  const std::vector<Entry> entries = ListedClasses();
  CheckFinds(entries);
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
  CheckFinds(entries);
  QyEngineBootstrap::Teardown();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(VectorFind(entries, entries[i]));
    i = (i + 1) % entries.size();
  }
}
BENCHMARK(BM_VectorFindTagCatalogue);

}  // namespace

BENCHMARK_MAIN();
