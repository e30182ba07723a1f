// Reading workspace and project files against plain baselines in the same
// run.
// - Tag reading: a 1 MiB document in a pack in memory, read whole by the tag
//   reader through a text file over the packed file, against scanning the
//   same bytes for tags in memory, and against fetching them the way packed
//   files did before their read-ahead (one pack read per character).
// - Building: a project file of 1,000 elements (500 definitions, 500
//   instances of them, each with an attribute) loaded from a pack, against
//   making the same nodes directly in memory. Letting the nodes go again is
//   not timed.
// Before timing, both sides are checked to give the same answer (elements
// found, bytes read, nodes made).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/BenchCheck.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyPackedFile.h"
#include "engine/core/QyTextFile.h"
#include "engine/core/QyXmlReader.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ProjectTestWorld.h"

namespace {

// A document of about `bytes` bytes: elements with texts and children, as
// project files are.
std::string Document(std::size_t bytes) {
  std::string out = "<?xml version=\"1.0\"?>\r\n<Project>\r\n";
  for (int i = 0; out.size() < bytes; ++i) {
    out += "  <DeTJPM:TJDN>\r\n    <Name>Node" + std::to_string(i) +
           "</Name>\r\n    <ProjectTestDefinition>\r\n      <Value>0000002a</Value>\r\n"
           "    </ProjectTestDefinition>\r\n  </DeTJPM:TJDN>\r\n";
  }
  return out + "</Project>\r\n";
}

struct PackedDocument {
  PackedDocument() : text(Document(1 << 20)) {
    packs.AddPack(QyString("main"), new MemoryFile(PackWriter().Add("\\Data\\Big.Qvp", text).Build()));
  }
  std::string text;
  QyPackFileManager packs;
};

// Opening tags of elements (not closing tags, not the declaration).
std::size_t ScanElements(const std::string& text) {
  std::size_t elements = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '<' && text[i + 1] != '/' && text[i + 1] != '?') ++elements;
  }
  return elements;
}

std::size_t ByteSum(const std::string& text) {
  std::size_t sum = 0;
  for (const char c : text) sum += static_cast<unsigned char>(c);
  return sum;
}

// The tag reader finds every element of the document, the root and the rest;
// the tag scan counts every tag, each element's opening and closing one and
// the declaration.
void CheckTags(PackedDocument& doc) {
  QyTextFile file(doc.packs.OpenFile("\\Data\\Big.Qvp"), 0);
  QyXmlReader reader;
  BenchCheckEqual(reader.Load(&file), 1, "the document loaded");
  const std::size_t elements = ScanElements(doc.text);
  BenchCheckEqual(static_cast<std::size_t>(reader.GetElements().GetCount()) + 1, elements, "elements read");
  std::size_t tags = 0;
  bool inTag = false;
  for (const char c : doc.text) {
    if (c == '<') inTag = true;
    if (c == '>' && inTag) {
      inTag = false;
      ++tags;
    }
  }
  BenchCheckEqual(tags, 2 * elements + 1, "tags scanned");
}

// Both ways of fetching characters from the pack give the document's bytes.
void CheckCharacters(PackedDocument& doc) {
  std::unique_ptr<QyPackedFile> one(doc.packs.OpenFile("\\Data\\Big.Qvp"));
  unsigned char c = 0;
  std::size_t oneSum = 0;
  std::size_t oneCount = 0;
  while (one->ReadExact(1, &c)) {
    oneSum += c;
    ++oneCount;
  }
  std::unique_ptr<QyPackedFile> ahead(doc.packs.OpenFile("\\Data\\Big.Qvp"));
  std::size_t aheadSum = 0;
  std::size_t aheadCount = 0;
  for (int got; (got = ahead->GetChar()) >= 0; ++aheadCount) aheadSum += static_cast<std::size_t>(got);
  BenchCheckEqual(oneCount, doc.text.size(), "characters read one at a time");
  BenchCheckEqual(aheadCount, doc.text.size(), "characters read ahead");
  BenchCheckEqual(oneSum, ByteSum(doc.text), "sum of the characters read one at a time");
  BenchCheckEqual(aheadSum, ByteSum(doc.text), "sum of the characters read ahead");
}

void BM_TagReaderFromPack(benchmark::State& state) {
  PackedDocument doc;
  CheckTags(doc);
  for (auto _ : state) {
    QyTextFile file(doc.packs.OpenFile("\\Data\\Big.Qvp"), 0);
    QyXmlReader reader;
    benchmark::DoNotOptimize(reader.Load(&file));
    benchmark::DoNotOptimize(reader.GetElements().GetCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.text.size()));
}
BENCHMARK(BM_TagReaderFromPack)->Unit(benchmark::kMillisecond);

// Baseline: the bytes scanned for tags where they lie in memory.
void BM_TagScanInMemory(benchmark::State& state) {
  PackedDocument doc;
  CheckTags(doc);
  for (auto _ : state) {
    std::size_t tags = 0;
    bool inTag = false;
    for (const char c : doc.text) {
      if (c == '<') inTag = true;
      if (c == '>' && inTag) {
        inTag = false;
        ++tags;
      }
    }
    benchmark::DoNotOptimize(tags);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.text.size()));
}
BENCHMARK(BM_TagScanInMemory)->Unit(benchmark::kMillisecond);

// The fetch packed files did before their read-ahead: one pack read (under
// the pack's lock) per character.
void BM_PackedCharactersOneReadEach(benchmark::State& state) {
  PackedDocument doc;
  CheckCharacters(doc);
  for (auto _ : state) {
    std::unique_ptr<QyPackedFile> file(doc.packs.OpenFile("\\Data\\Big.Qvp"));
    unsigned char c = 0;
    std::size_t sum = 0;
    while (file->ReadExact(1, &c)) sum += c;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.text.size()));
}
BENCHMARK(BM_PackedCharactersOneReadEach)->Unit(benchmark::kMillisecond);

// The same characters through the read-ahead.
void BM_PackedCharactersReadAhead(benchmark::State& state) {
  PackedDocument doc;
  CheckCharacters(doc);
  for (auto _ : state) {
    std::unique_ptr<QyPackedFile> file(doc.packs.OpenFile("\\Data\\Big.Qvp"));
    std::size_t sum = 0;
    for (int c; (c = file->GetChar()) >= 0;) sum += static_cast<std::size_t>(c);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.text.size()));
}
BENCHMARK(BM_PackedCharactersReadAhead)->Unit(benchmark::kMillisecond);

constexpr int kDefinitions = 500;

std::string ThousandElements() {
  std::string elements;
  for (int i = 0; i < kDefinitions; ++i) {
    elements += ProjectElement("DeTJPM:TJDN",
                               TextElement("Name", "Def" + std::to_string(i)) +
                                   ProjectElement("ProjectTestDefinition", TextElement("Value", "0000002a")));
  }
  for (int i = 0; i < kDefinitions; ++i) {
    elements += ProjectElement("I-TJPM:TJSN",
                               TextElement("Name", "Node" + std::to_string(i)) +
                                   TextElement("Def", "Def" + std::to_string(i)) +
                                   ProjectElement("ProjectTestNode", TextElement("Value", "00000007")));
  }
  return ProjectDocument(elements);
}

void Clear(ProjectTestWorld& world) {
  world.projects.DestroyDefNodes();
  world.tests.DestroySgNodes();
  world.tests.DestroyDefNodes();
}

void BM_ProjectOf1000Elements(benchmark::State& state) {
  ProjectTestWorld world;
  world.AddFile("Data\\Thousand.Qvp", ThousandElements());
  QyDefProjectNode* loaded = world.projects.LoadByName("Data\\Thousand.Qvp");
  BenchCheck(loaded != nullptr, "the project did not load");
  BenchCheckEqual(loaded->GetOtherNodes().GetCount(), kDefinitions,
                  "definitions listed by the loaded project");
  Clear(world);
  for (auto _ : state) {
    QyDefProjectNode* const project = world.projects.LoadByName("Data\\Thousand.Qvp");
    benchmark::DoNotOptimize(project);
    state.PauseTiming();
    if (!project || project->GetOtherNodes().GetCount() != kDefinitions) state.SkipWithError("not built");
    Clear(world);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProjectOf1000Elements)->Unit(benchmark::kMillisecond);

// Baseline: the same definitions and instances made directly, with their
// names, values, tree links and list entries.
void BM_SameNodesInMemory(benchmark::State& state) {
  ProjectTestWorld world;
  auto make = [&world] {
    auto* project = world.projects.CreateProject();
    for (int i = 0; i < kDefinitions; ++i) {
      auto* definition = new ProjectTestDefinition;
      definition->SetName(("Def" + std::to_string(i)).c_str());
      definition->value = 42;
      world.tests.AddDefNode(definition);
      project->AddNode(definition);
      QyNodePtr instance;
      definition->CreateInstance(instance, 0, ("Node" + std::to_string(i)).c_str(), nullptr);
      static_cast<ProjectTestNode*>(instance.Get())->value = 7;
      world.defaultScene->AddChild(static_cast<QySgNode*>(instance.Get()));
      project->AddInstance(instance.Get());
    }
    return project;
  };
  BenchCheckEqual(make()->GetOtherNodes().GetCount(), kDefinitions, "definitions listed by the project");
  Clear(world);
  for (auto _ : state) {
    benchmark::DoNotOptimize(make());
    state.PauseTiming();
    Clear(world);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SameNodesInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
