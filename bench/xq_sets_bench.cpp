// Set lookups and set changes of the sets-level logic core, against plain
// loops over the same names in standard containers.
//
// - Finding the last of 1,000 location tags by name, against a strcmp loop
//   over a std::vector<std::string> of the same names.
// - Finding a logic volume by name among the most a set may hold (256),
//   against a loop over the same hashes in a std::vector.
// - A set change with a set of 1,000 tags, then the tag lookups of 300
//   objects, with the recording object manager.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsLogic.h"
#include "tests/support/SetsWorld.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/util/XQHashStr.h"

namespace {

constexpr int kTags = 1000;
constexpr int kObjects = 300;

std::string TagName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "LOCT_tag_%04d", i);
  return name;
}

std::string VolumeName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "LOGICVOL_vol_%04d", i);
  return name;
}

std::vector<std::uint8_t> BigSet() {
  SetImageBuilder b;
  for (int i = 0; i < kTags; ++i) b.tags.push_back({TagName(i), static_cast<float>(i)});
  for (int i = 0; i < static_cast<int>(XQSetImage::kMaxVolumes); ++i)
    b.logicVolumes.push_back({VolumeName(i), 1});
  return b.Build();
}

// A module and core with the big set loaded.
struct LoadedSet {
  LoadedSet() {
    logic.Manager().sets["sets/big"] = BigSet();
    logic.Core().ChangeSet("big");
  }
  SetsTestPlatform platform;
  MemorySetsLogic logic;
};

int BaselineFind(const std::vector<std::string>& names, const char* wanted) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (std::strcmp(names[i].c_str(), wanted) == 0) return static_cast<int>(i);
  }
  return -1;
}

void BM_FindLocationTagLast(benchmark::State& state) {
  LoadedSet set;
  const std::string last = TagName(kTags - 1);
  XQLocationTag tag;
  BenchCheck(set.logic.Core().FindLocationTag(last.c_str(), tag), "the last tag is found");
  BenchCheckEqual(static_cast<int>(tag.m_position.x), kTags - 1, "the last tag's place");
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.logic.Core().FindLocationTag(last.c_str(), tag));
    benchmark::DoNotOptimize(tag);
  }
}
BENCHMARK(BM_FindLocationTagLast);

void BM_FindLocationTagLast_StrcmpBaseline(benchmark::State& state) {
  std::vector<std::string> names;
  names.reserve(kTags);
  for (int i = 0; i < kTags; ++i) names.push_back(TagName(i));
  const std::string last = TagName(kTags - 1);
  BenchCheckEqual(BaselineFind(names, last.c_str()), kTags - 1, "the baseline finds the last tag");
  for (auto _ : state) benchmark::DoNotOptimize(BaselineFind(names, last.c_str()));
}
BENCHMARK(BM_FindLocationTagLast_StrcmpBaseline);

void BM_FindLogicVolumeLast(benchmark::State& state) {
  LoadedSet set;
  const std::string last = VolumeName(static_cast<int>(XQSetImage::kMaxVolumes) - 1);
  BenchCheckEqual(set.logic.Core().FindLogicVolume(last.c_str()),
                  static_cast<int>(XQSetImage::kMaxVolumes) - 1, "the last volume is found");
  for (auto _ : state) benchmark::DoNotOptimize(set.logic.Core().FindLogicVolume(last.c_str()));
}
BENCHMARK(BM_FindLogicVolumeLast);

void BM_FindLogicVolumeLast_HashBaseline(benchmark::State& state) {
  std::vector<std::uint32_t> hashes;
  hashes.reserve(XQSetImage::kMaxVolumes);
  for (int i = 0; i < static_cast<int>(XQSetImage::kMaxVolumes); ++i)
    hashes.push_back(XQHashStr::Hash(VolumeName(i).c_str()));
  const std::string last = VolumeName(static_cast<int>(XQSetImage::kMaxVolumes) - 1);
  auto find = [&] {
    const std::uint32_t hash = XQHashStr::Hash(last.c_str());
    for (std::size_t i = 0; i < hashes.size(); ++i) {
      if (hashes[i] == hash) return static_cast<int>(i);
    }
    return -1;
  };
  BenchCheckEqual(find(), static_cast<int>(XQSetImage::kMaxVolumes) - 1,
                  "the baseline finds the last volume");
  for (auto _ : state) benchmark::DoNotOptimize(find());
}
BENCHMARK(BM_FindLogicVolumeLast_HashBaseline);

// A set change to a 1,000-tag set of 300 positioned objects, with fakes:
// the set loaded and checked whole, every object leaving the old set, given
// a model from its file and placed at its tag.
void BM_SetChangeOf300PositionedObjects(benchmark::State& state) {
  SetsWorld w;
  w.manager.sets["sets/big"] = BigSet();
  w.manager.sets["sets/other"] = SetImageBuilder{}.Build();
  std::vector<SetsWorldObject> objects;
  std::vector<std::string> names;
  for (int i = 0; i < kObjects; ++i) {
    const std::string name = TagName(kTags - 1 - 3 * i).substr(5);  // "tag_NNNN": its tag is "LOCT_tag_NNNN"
    names.push_back(name);
    w.platform.openable.insert("section/" + name + ".dff");
    objects.push_back(
        {name, XQ_LFCFS_TYPE_WITH_POSITION,
         PositionedObjectVariables(i % 7, "\tS:\tloading_name_model = \"" + name +
                                              "\"\r\n\tS:\tloading_name_animations = \"a\"\r\n")});
  }
  w.Load(objects, {{"big", names}, {"other", {"nobody"}}});
  MemorySetsCore& core = w.core;
  auto change = [&](const char* set) {
    for (int i = 0; i < kObjects; ++i) w.Object(static_cast<std::uint32_t>(10 + i)).ClearPositionSet();
    core.ChangeSet(set);
    core.EnterSet(set);
    core.LoadModelsAndPositionObjects(set);
  };
  auto changeBoth = [&] {
    change("other");
    change("big");
    w.platform.Loader().loads.clear();
    int placed = 0;
    for (int i = 0; i < kObjects; ++i) {
      XQLogicForChaptersForSetsObject& object = w.Object(static_cast<std::uint32_t>(10 + i));
      placed += object.GetModel() && object.GetPosition().x == static_cast<float>(kTags - 1 - 3 * i) ? 1 : 0;
    }
    return placed;
  };
  BenchCheckEqual(changeBoth(), kObjects, "every object has its model and its tag's place");
  for (auto _ : state) benchmark::DoNotOptimize(changeBoth());
}
BENCHMARK(BM_SetChangeOf300PositionedObjects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
