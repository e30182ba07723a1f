// Loading data packages against a plain baseline in the same run: a
// synthetic package of 1,000 chunk headers (a tree eight wide, every tenth
// definition with a resource block) loaded from a pack in memory, against
// making the same 1,000 definitions, names, tree links and resources directly
// in memory. Letting the package go again is not timed. Before timing, both
// sides are checked to make the same tree of definitions and resources.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/core/QyDefFileNode.h"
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

// A tree as sorted lines "name<parent", with " resource" where the
// definition has one; the order of siblings does not matter.
using Shape = std::vector<std::string>;

const char* NameOf(const QyDefNode* node) {
  return node->GetName() ? node->GetName() : "";
}

void CollectBelow(const QyDefNode* node, Shape* shape) {
  for (const QyDefNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    shape->push_back(std::string(NameOf(child)) + "<" + NameOf(node) +
                     (child->GetResource() ? " resource" : ""));
    CollectBelow(child, shape);
  }
}

Shape ShapeOf(const QyDefNode* top) {
  Shape shape{std::string(NameOf(top)) + "<" + (top->GetResource() ? " resource" : "")};
  CollectBelow(top, &shape);
  std::sort(shape.begin(), shape.end());
  return shape;
}

// The tree both sides must make.
Shape ExpectedShape() {
  Shape shape;
  for (std::uint32_t i = 0; i < kHeaders; ++i) {
    shape.push_back(NodeName(i) + "<" + (i == 0 ? "" : NodeName(static_cast<std::uint32_t>(ParentOf(i)))) +
                    (i % kResourceEvery == 0 ? " resource" : ""));
  }
  std::sort(shape.begin(), shape.end());
  return shape;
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

  const auto* loaded =
      dynamic_cast<QyDefFileNode*>(engine.files.LoadFile("Data\\Big", 0, nullptr, nullptr, nullptr));
  BenchCheck(loaded != nullptr && loaded->GetHeaderCount() == kHeaders, "the package did not load");
  const QyDefNode* top = loaded->GetHeaderDefinition(0);
  BenchCheck(top != nullptr, "the package has no first definition");
  BenchCheck(ShapeOf(top) == ExpectedShape(), "the loaded tree differs from the one built in memory");
  engine.files.DestroyDefNodes();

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
  auto build = [&] {
    for (std::uint32_t i = 0; i < kHeaders; ++i) {
      auto* definition = new PackageTestDefinition;
      definition->SetName(names[i].c_str());
      engine.tests.AppendDefNode(definition);
      if (i % kResourceEvery == 0) definition->SetResource(new PackageTestResource);
      if (ParentOf(i) >= 0) definitions[ParentOf(i)]->AddChild(definition);
      definitions[i] = definition;
    }
  };
  build();
  BenchCheck(ShapeOf(definitions[0]) == ExpectedShape(),
             "the tree built in memory differs from the loaded one");
  definitions[0]->Detach();
  for (auto _ : state) {
    build();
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
