// Loading data packages against a plain baseline in the same run: a
// synthetic package of 1,000 chunk headers (a tree eight wide, every tenth
// definition with a resource block) loaded from a pack in memory, against
// making the same 1,000 definitions, names, tree links and resources directly
// in memory. Letting the package go again is not timed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyDefNode.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/PackageLoadingEngine.h"
#include "tests/support/PackageTestClasses.h"

namespace {

constexpr std::uint32_t kHeaders = 1000;
constexpr std::int32_t kWidth = 8;
constexpr std::uint32_t kResourceEvery = 10;

std::string NodeName(std::uint32_t i) {
  return "Node" + std::to_string(i);
}

std::int32_t ParentOf(std::uint32_t i) {
  return i == 0 ? -1 : static_cast<std::int32_t>((i - 1) / kWidth);
}

void LoadPackage(benchmark::State& state) {
  PackageLoadingEngine engine;
  DataPackageBuilder builder;
  for (std::uint32_t i = 0; i < kHeaders; ++i) {
    DataPackageBuilder::Chunk chunk =
        DataPackageBuilder::Header(kTestValueHeaderTag, NodeName(i), ParentOf(i));
    chunk.instanceSize = kTestValueHeaderSize;
    if (i % kResourceEvery == 0)
      chunk.resource = DataPackageBuilder::ResourceBlock(kTestResourceTag, kTestResourceSize);
    builder.Add(chunk);
  }
  const std::vector<std::uint8_t> image = builder.Build();
  engine.packs.AddPack("main", new MemoryFile(PackWriter().Add("C:\\Prep\\Data\\Big.Qpc", image).Build()));

  for (auto _ : state) {
    QyDefNode* root = engine.files.LoadFile("Data\\Big", 0, nullptr, nullptr, nullptr);
    if (!root) state.SkipWithError("the package did not load");
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    engine.files.DestroyDefNodes();
    state.ResumeTiming();
  }
  state.counters["bytes"] = static_cast<double>(image.size());
}

void BuildInMemory(benchmark::State& state) {
  PackageLoadingEngine engine;
  std::vector<QyDefNode*> definitions(kHeaders);
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < kHeaders; ++i) names.push_back(NodeName(i));
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < kHeaders; ++i) {
      auto* definition = new PackageTestDefinition;
      definition->SetName(names[i].c_str());
      engine.tests.AppendDefNode(definition);
      if (i % kResourceEvery == 0) definition->SetResource(new PackageTestResource);
      if (ParentOf(i) >= 0) definitions[ParentOf(i)]->AddChild(definition);
      definitions[i] = definition;
    }
    benchmark::DoNotOptimize(definitions.data());
    state.PauseTiming();
    definitions[0]->Detach();  // with every definition below it
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(LoadPackage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildInMemory)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
