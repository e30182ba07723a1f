// The game logic core's hot paths against plain baselines in the same run.
//
// Sync groups: ZORLogicCore::IsSyncGroupReady over 300 game processes, none
// of which is in the group asked for (the common case while a sequence
// waits), against one XQStateVariables::FindVariable of "seq_sync_grp_id"
// per object. Before timing, both are checked to see the same number of
// objects with a group.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/logic/ZORLogicCore.h"
#include "tests/support/GameLogicWorld.h"
#include "xq/logic/XQStateVariables.h"

namespace {

constexpr int kObjects = 300;

struct SyncSetup {
  static std::string Variables() {
    std::string text;
    for (int i = 0; i < kObjects; ++i) {
      text +=
          GameObjectBlock("obj" + std::to_string(i), "\tI:\tseq_sync_grp_id = " + std::to_string(1 + i % 7) +
                                                         "\r\n\tB:\tseq_sync_ready = TRUE\r\n");
    }
    return text;
  }
  static std::vector<std::pair<std::string, std::int32_t>> Objects() {
    std::vector<std::pair<std::string, std::int32_t>> objects;
    objects.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) objects.emplace_back("obj" + std::to_string(i), 0);
    return objects;
  }

  GameLogicWorld world{Variables(), Objects()};

  // The baseline: one lookup of the group per game object.
  int CountGrouped() {
    XQLogicCore& core = world.Core();
    XQStateVariables& vars = *core.GetStateVariables();
    int grouped = 0;
    for (std::uint32_t i = 0; i < core.GetNumGameProcesses(); ++i) {
      const XQLogicObject* lob = core.GetLogicObjectById(core.GetNumCompulsoryProcesses() + i);
      std::int32_t numElements = 0;
      std::int32_t type = 0;
      XQStateVariables::CacheEntry* entry = nullptr;
      grouped += vars.FindVariable(lob->GetName(), "seq_sync_grp_id", numElements, type, &entry) ? 1 : 0;
    }
    return grouped;
  }
};

// Both sides see every object with a group, and the group asked for has
// no member, so the answer is ready.
void Check(SyncSetup& setup) {
  BenchCheckEqual(setup.CountGrouped(), kObjects, "objects with a group");
  BenchCheck(setup.world.Core().IsSyncGroupReady(99), "a group without members is ready");
}

void BM_IsSyncGroupReady(benchmark::State& state) {
  SyncSetup setup;
  Check(setup);
  ZORLogicCore& core = setup.world.Core();
  for (auto _ : state) benchmark::DoNotOptimize(core.IsSyncGroupReady(99));
}
BENCHMARK(BM_IsSyncGroupReady);

void BM_FindVariablePerObject(benchmark::State& state) {
  SyncSetup setup;
  Check(setup);
  for (auto _ : state) benchmark::DoNotOptimize(setup.CountGrouped());
}
BENCHMARK(BM_FindVariablePerObject);

}  // namespace

BENCHMARK_MAIN();
