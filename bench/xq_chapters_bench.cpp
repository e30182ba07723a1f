// The chapter core's hot paths against plain baselines in the same run:
// - one game-process step of the chapter core's logic step over 200 game
//   processes and 8 scenes, each waiting on a native function, against the
//   plain core's pass over the same 200 processes (target: at most 1.5x);
// - the animation-cache update for 200 objects of 20 files each (400
//   distinct) against the recording animation manager (target: at most
//   5 ms), against merging the same definitions in a plain map. As in a
//   game's definitions, most files are wanted on demand, which the cache
//   leaves alone, and few have a lip-sync file beside their animation, so
//   what is cached stays within the cache's 256 entries.
// Before timing, both sides are checked to do the same work (processes
// visited, flags wanted per file, files cached).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "bench/BenchLogicPlatform.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/ScriptAssembler.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/platform/XQTimer.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

constexpr int kProcesses = 200;
constexpr std::uint32_t kFirstGameId = XQ_LFC_NUM_COMPULSORY_PROCESSES;

std::string Objects(int n) {
  std::string objects;
  for (int i = 0; i < n; ++i) objects += ObjectBlockText("object" + std::to_string(i), 0);
  return objects;
}

// A chapter of 200 running game processes and 8 running scenes, each waiting
// on a native function, with the event manager running too.
struct WaitingChapter {
  WaitingChapter() {
    MemoryChapterCore& core = logic.Core();
    core.SetSectionName("bench");
    core.files["bench/object_list.txt"] = Objects(kProcesses);
    const std::vector<unsigned char> code = ScriptAssembler().Call(0x2000, 0).Finish();
    const std::vector<std::uint8_t> bytes(code.begin(), code.end());
    core.files["bench/script_list.txt"] = BlockText("t", "\tI:\tlob_type = 0\r\n" + CodeBlockText(bytes));
    core.LoadObjectList();
    core.LoadScriptList();
    for (std::uint32_t id = kFirstGameId; id < kFirstGameId + kProcesses; ++id)
      core.GetProcessById(id)->SetStatus(RS_RUNNING);
    XQSceneManager& scenes = *core.GetSceneManager();
    scenes.AllocateStoredScenes(MAX_CONCURRENT_SCENES, MAX_CONCURRENT_SCENES * 4);
    for (std::uint32_t s = 0; s < MAX_CONCURRENT_SCENES; ++s) {
      const std::string name = "scene" + std::to_string(s);
      unsigned char* at = scenes.AddStoredScene(name.c_str());
      std::copy(code.begin(), code.end(), at);
      scenes.SetStoredSceneLength(static_cast<std::uint32_t>(code.size()));
      scenes.StartScene(name.c_str());
    }
    XQProcess* em = core.GetProcessById(PROC_EVENT_MANAGER);
    eventManagerCode = bytes;
    em->SetCode(eventManagerCode.data(), static_cast<std::int32_t>(eventManagerCode.size()));
    core.ResumeEventManager();
  }
  int GameTurns() {
    int turns = 0;
    for (std::uint32_t id = kFirstGameId; id < kFirstGameId + kProcesses; ++id)
      turns += logic.Core().Turns(id);
    return turns;
  }
  int SceneTurns() {
    int turns = 0;
    for (std::uint32_t i = 0; i < MAX_CONCURRENT_SCENES; ++i)
      turns += logic.Core().Turns(PROC_FIRST_SCENE_MANAGER + i);
    return turns;
  }
  BenchPlatform xqPlatform;
  MemoryChapterLogic logic;
  std::vector<std::uint8_t> eventManagerCode;
};

void PerPassCounter(benchmark::State& state) {
  state.counters["us_per_pass"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ChapterUpdateGameStep200(benchmark::State& state) {
  WaitingChapter chapter;
  XQLogic& logic = chapter.logic;
  MemoryChapterCore& core = chapter.logic.Core();
  // The first step of a fresh core is the game processes'; the next the
  // event manager's.
  const int game = chapter.GameTurns();
  const int scenes = chapter.SceneTurns();
  logic.Update(nullptr);
  BenchCheckEqual(chapter.GameTurns() - game, kProcesses, "game processes run by a game step");
  BenchCheckEqual(chapter.SceneTurns() - scenes, static_cast<int>(MAX_CONCURRENT_SCENES), "scenes run");
  BenchCheck(core.GetProcessesRunSinceEventManager() == kProcesses, "the next step is the event manager's");
  logic.Update(nullptr);
  for (auto _ : state) {
    logic.Update(nullptr);  // game processes and scenes
    state.PauseTiming();
    logic.Update(nullptr);  // the event manager's step
    state.ResumeTiming();
  }
  PerPassCounter(state);
}
BENCHMARK(BM_ChapterUpdateGameStep200);

void BM_Baseline_RunGameProcesses200(benchmark::State& state) {
  WaitingChapter chapter;
  MemoryChapterCore& core = chapter.logic.Core();
  const int game = chapter.GameTurns();
  core.RunGameProcesses();
  BenchCheckEqual(chapter.GameTurns() - game, kProcesses, "game processes run by a pass");
  for (auto _ : state) {
    core.RunGameProcesses();
    // Timed like the measured side, which pauses once per step.
    state.PauseTiming();
    state.ResumeTiming();
  }
  PerPassCounter(state);
}
BENCHMARK(BM_Baseline_RunGameProcesses200);

constexpr int kObjects = 200;
constexpr int kFilesPerObject = 20;
constexpr int kDistinctFiles = 400;
// Files below this index are wanted on demand by every object.
constexpr int kFirstCachedFile = 168;
// Files from this index on also have a lip-sync file.
constexpr int kFirstLipSyncFile = 384;
constexpr int kCachedFiles = (kDistinctFiles - kFirstCachedFile) + (kDistinctFiles - kFirstLipSyncFile);
static_assert(kCachedFiles <= static_cast<int>(XQAnimationManager::XQ_MAX_CACHED_ANIMATIONS));

int FileIndex(int object, int j) {
  return (object * kFilesPerObject + j * 7) % kDistinctFiles;
}
std::string FileName(int object, int j) {
  return "anim" + std::to_string(FileIndex(object, j));
}
// Half the uses of a cached file want it on demand; the others want its
// mode (1 to 3, by the file), which the merge keeps.
int Flags(int object, int j) {
  const int file = FileIndex(object, j);
  if (file < kFirstCachedFile || (object / kFilesPerObject) % 2 == 0) return 0;
  return file % 3 + 1;
}

struct AnimationChapter {
  AnimationChapter() {
    for (int f = 0; f < kDistinctFiles; ++f) {
      files["anim" + std::to_string(f) + ".QPC"] = {};
      if (f >= kFirstLipSyncFile) files["anim" + std::to_string(f) + ".JOVLIP"] = {};
    }
    xqPlatform.SetFileFactory([this] { return new NamedMemoryXQFile(&files); });
    MemoryChapterCore& core = logic.Core();
    core.SetSectionName("bench");
    core.files["bench/object_list.txt"] = Objects(kObjects);
    core.LoadObjectList();
    std::string text;
    for (int i = 0; i < kObjects; ++i) {
      std::string values = "\tS[20]:\tanimation_filenames\r\n";
      for (int j = 0; j < kFilesPerObject; ++j)
        values += "\t\t[" + std::to_string(j) + "] = \"" + FileName(i, j) + "\"\r\n";
      values += "\tI[20]:\tanimation_flags\r\n";
      for (int j = 0; j < kFilesPerObject; ++j)
        values += "\t\t[" + std::to_string(j) + "] = " + std::to_string(Flags(i, j)) + "\r\n";
      values += "\tI[20]:\tanimation_new_flags\r\n";
      for (int j = 0; j < kFilesPerObject; ++j) values += "\t\t[" + std::to_string(j) + "] = 0\r\n";
      text += BlockText("object" + std::to_string(i), values);
    }
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    store->TextRead(stream);
    XQStateVariables* vars = core.GetStateVariables();
    vars->OpenScope(LM_SCOPENAME_ANIM_DEFINITIONS, nullptr);
    vars->AddDataStore(store.release());
    vars->CloseScope();
  }
  void ClearCache() {
    for (int f = 0; f < kDistinctFiles; ++f) {
      for (const char* extension : {".QPC", ".JOVLIP"})
        xqPlatform.Animations().RemoveAnimation(("anim" + std::to_string(f) + extension).c_str());
    }
    xqPlatform.Animations().m_cacheChanges.clear();
  }
  NamedMemoryXQFile::Table files;
  AnimationTestPlatform xqPlatform;
  MemoryChapterLogic logic;
};

// The wanted flags per file, merged as the chapter core merges them.
std::map<std::string, int> PlainMerge() {
  static const int kMerge[4][4] = {{0, 1, 2, 3}, {1, 1, 2, 1}, {2, 2, 2, 2}, {3, 1, 2, 3}};
  std::map<std::string, int> wanted;
  for (int i = 0; i < kObjects; ++i) {
    for (int j = 0; j < kFilesPerObject; ++j) {
      const auto [at, added] = wanted.emplace(FileName(i, j), Flags(i, j));
      if (!added) at->second = kMerge[at->second][Flags(i, j)];
    }
  }
  return wanted;
}

void BM_UpdateAnimationCache200x20Of400(benchmark::State& state) {
  AnimationChapter chapter;
  MemoryChapterCore& core = chapter.logic.Core();
  core.UpdateAnimationCache();
  const std::map<std::string, int> wanted = PlainMerge();
  BenchCheckEqual(wanted.size(), static_cast<std::size_t>(kDistinctFiles), "distinct files");
  RecordingAnimationManager& animations = chapter.xqPlatform.Animations();
  for (const auto& [name, flags] : wanted) {
    BenchCheckEqual(animations.GetAnimationFlags((name + ".QPC").c_str()), flags,
                    "flags a file is cached with");
    const bool lipSync = chapter.files.count(name + ".JOVLIP") != 0;
    BenchCheckEqual(animations.GetAnimationFlags((name + ".JOVLIP").c_str()), lipSync ? flags : 0,
                    "flags a lip-sync file is cached with");
  }
  BenchCheckEqual(animations.GetNumberOfCachedAnimations(), static_cast<std::uint32_t>(kCachedFiles),
                  "files cached");
  for (auto _ : state) {
    state.PauseTiming();
    chapter.ClearCache();
    state.ResumeTiming();
    core.UpdateAnimationCache();
  }
  state.counters["ms_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateAnimationCache200x20Of400)->Unit(benchmark::kMillisecond);

void BM_Baseline_PlainMerge200x20Of400(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PlainMerge());
  state.counters["ms_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Baseline_PlainMerge200x20Of400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
