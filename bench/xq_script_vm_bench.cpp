// The script machine against Lua 5.4 on the same loop, and the costs of its
// single words, variable reads and alias lookups.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "bench/BenchAllocationCounter.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"

#if defined(__GNUC__) && !defined(__clang__)
// GCC pairs the replaced operators below with inlined library calls and warns
// of a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

constexpr std::int32_t kLoopCount = 10000000;

// A run with "--benchmark_min_time=0" (the tests' run) checks each benchmark's
// answers once: its timings mean nothing, so repeating them checks nothing more.
bool g_checkRun = false;

// A benchmark whose figure is the aggregate of five runs when timing, of one
// in a check run.
benchmark::internal::Benchmark* Repeated(const char* name, void (*function)(benchmark::State&)) {
  return benchmark::RegisterBenchmark(name, function)
      ->Repetitions(g_checkRun ? 1 : 5)
      ->ReportAggregatesOnly(true);
}
constexpr std::int64_t kExpectedSum = 19999999;

// A logic with one process running the given code, and the variables
// "g"."i", "g"."sum" and "g"."x" in the lowest of `scopes` scopes.
struct Machine {
  explicit Machine(std::uint32_t scopes = 1) {
    logic.AddScope("globals", "{g}\r\n\tI:\ti = 0\r\n\tI:\tsum = 0\r\n\tI:\tx = 1\r\n{\\g}\r\n");
    for (std::uint32_t s = 1; s < scopes; ++s) {
      std::string name = "scope";
      name += std::to_string(s);
      std::string block = "o";
      block += std::to_string(s);
      logic.AddScope(name.c_str(), "{" + block + "}\r\n\tI:\tv = 0\r\n{\\" + block + "}\r\n");
    }
    entry = &logic.Core().AddProcess("runner");
  }
  // The code with its translation, as the game loads it (or without, decoded plainly).
  void Load(ScriptAssembler& a, bool translate = true) {
    code = a.Finish();
    if (translate)
      translation =
          std::make_shared<XQScriptTranslation>(code.data(), static_cast<std::int32_t>(code.size()));
  }
  void Run() {
    entry->process.SetCode(code.data(), static_cast<std::int32_t>(code.size()), translation);
    logic.Core().GetScriptVM()->RunProcess(&entry->process);
  }
  XQStateVariables& Vars() { return *logic.Core().GetStateVariables(); }

  ScriptLogic logic;
  XQRunListEntry* entry = nullptr;
  std::vector<unsigned char> code;
  std::shared_ptr<XQScriptTranslation> translation;
};

void ScriptLoop(ScriptAssembler& a) {
  a.Label("loop")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("g", "i")
      .Op(OP_DT_WORD)
      .I32(kLoopCount)
      .Op(OP_INT_LESS)
      .Branch(OP_JUMPIFFALSE, "end")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("g", "sum")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("g", "i")
      .Word(7)
      .Op(OP_MODULO)
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("g", "i")
      .Word(7)
      .Op(OP_MODULO)
      .Op(OP_MUL_INT)
      .Word(7)
      .Op(OP_MODULO)
      .Op(OP_ADD_INT)
      .Op(OP_ASSIGN_WORD)
      .VarRef("g", "sum")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("g", "i")
      .Word(1)
      .Op(OP_ADD_INT)
      .Op(OP_ASSIGN_WORD)
      .VarRef("g", "i")
      .Branch(OP_JUMP, "loop")
      .Label("end");
}

void ScriptLoopRuns(benchmark::State& state, bool translate) {
  Machine m;
  ScriptAssembler a;
  ScriptLoop(a);
  m.Load(a, translate);
  const std::int32_t zero = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    m.Vars().SetValue("g", "i", XQ_NDT_INTEGER, &zero, XQNDS_NOT_AN_ARRAY, nullptr, true);
    m.Vars().SetValue("g", "sum", XQ_NDT_INTEGER, &zero, XQNDS_NOT_AN_ARRAY, nullptr, true);
    const std::uint64_t before = g_allocations.load();
    m.Run();
    allocations += g_allocations.load() - before;
    if (m.Vars().GetInteger("g", "sum") != kExpectedSum) state.SkipWithError("wrong sum");
  }
  state.counters["allocs_per_run"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_Loop_Script(benchmark::State& state) {
  ScriptLoopRuns(state, true);
}
// The same loop on code without a translation.
void BM_Loop_ScriptPlain(benchmark::State& state) {
  ScriptLoopRuns(state, false);
}

void RunLua(benchmark::State& state, const char* program) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  for (auto _ : state) {
    if (luaL_dostring(L, program) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    lua_getglobal(L, "sum");
    if (lua_tointeger(L, -1) != kExpectedSum) state.SkipWithError("wrong sum");
    lua_pop(L, 1);
  }
  lua_close(L);
}

void BM_Loop_LuaGlobals(benchmark::State& state) {
  RunLua(state,
         "i = 0 sum = 0 "
         "while i < 10000000 do sum = sum + ((i % 7) * (i % 7)) % 7 i = i + 1 end");
}

void BM_Loop_LuaLocals(benchmark::State& state) {
  RunLua(state,
         "local i, s = 0, 0 "
         "while i < 10000000 do s = s + ((i % 7) * (i % 7)) % 7 i = i + 1 end sum = s");
}

// The comparison the machine is held to: rounds of the script loop, Lua with
// globals and Lua with locals, interleaved so that a slow spell of the machine
// touches all three alike; each figure is the median of its rounds. Every
// answer is checked before any timing.
constexpr int kTimedRounds = 11;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const char* const kLuaGlobals =
    "i = 0 sum = 0 "
    "while i < 10000000 do sum = sum + ((i % 7) * (i % 7)) % 7 i = i + 1 end";
const char* const kLuaLocals =
    "local i, s = 0, 0 "
    "while i < 10000000 do s = s + ((i % 7) * (i % 7)) % 7 i = i + 1 end sum = s";

// Runs the Lua program once; its sum, or -1 when it failed.
std::int64_t LuaOnce(lua_State* L, const char* program) {
  if (luaL_dostring(L, program) != LUA_OK) return -1;
  lua_getglobal(L, "sum");
  const std::int64_t sum = lua_tointeger(L, -1);
  lua_pop(L, 1);
  return sum;
}

void BM_Loop_ScriptAgainstLua_Interleaved(benchmark::State& state) {
  Machine m;
  ScriptAssembler a;
  ScriptLoop(a);
  m.Load(a);
  const std::int32_t zero = 0;
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  std::uint64_t allocations = 0;
  auto script = [&] {
    m.Vars().SetValue("g", "i", XQ_NDT_INTEGER, &zero, XQNDS_NOT_AN_ARRAY, nullptr, true);
    m.Vars().SetValue("g", "sum", XQ_NDT_INTEGER, &zero, XQNDS_NOT_AN_ARRAY, nullptr, true);
    const std::uint64_t before = g_allocations.load();
    m.Run();
    allocations += g_allocations.load() - before;
    return static_cast<std::int64_t>(m.Vars().GetInteger("g", "sum"));
  };
  // The thread's processor time, so that other work on the machine counts less.
  auto seconds = [](auto&& work, std::int64_t& answer) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    answer = work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return static_cast<double>(end.tv_sec - start.tv_sec) +
           1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
  };
  std::int64_t answer = 0;
  if (script() != kExpectedSum || LuaOnce(L, kLuaGlobals) != kExpectedSum ||
      LuaOnce(L, kLuaLocals) != kExpectedSum) {
    state.SkipWithError("the loops disagree");
  }
  allocations = 0;
  std::vector<double> scriptTimes, globalsTimes, localsTimes;
  for (auto _ : state) {
    const int rounds = g_checkRun ? 1 : kTimedRounds;
    for (int round = 0; round < rounds; ++round) {
      scriptTimes.push_back(seconds(script, answer));
      if (answer != kExpectedSum) state.SkipWithError("wrong sum");
      globalsTimes.push_back(seconds([&] { return LuaOnce(L, kLuaGlobals); }, answer));
      localsTimes.push_back(seconds([&] { return LuaOnce(L, kLuaLocals); }, answer));
    }
  }
  lua_close(L);
  const double scriptMedian = Median(scriptTimes);
  state.counters["script_ms"] = 1e3 * scriptMedian;
  state.counters["lua_globals_ms"] = 1e3 * Median(globalsTimes);
  state.counters["lua_locals_ms"] = 1e3 * Median(localsTimes);
  state.counters["ratio_to_lua_globals"] = scriptMedian / Median(globalsTimes);
  state.counters["ratio_to_lua_locals"] = scriptMedian / Median(localsTimes);
  state.counters["script_allocs_per_run"] =
      static_cast<double>(allocations) / static_cast<double>(scriptTimes.size());
}

constexpr int kWords = 1000;

// One literal push and one OP_ADD_INT per pair: the time per word.
void BM_Words_Arithmetic(benchmark::State& state) {
  Machine m;
  ScriptAssembler a;
  a.Word(0);
  for (int i = 0; i < kWords / 2; ++i) a.Word(3).Op(OP_ADD_INT);
  m.Load(a);
  for (auto _ : state) m.Run();
  state.counters["ns_per_word"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWords,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each OP_JUMP lands on the next one.
void BM_Words_Jump(benchmark::State& state) {
  Machine m;
  ScriptAssembler a;
  for (int i = 0; i < kWords; ++i) {
    std::string next = "j";
    next += std::to_string(i);
    a.Branch(OP_JUMP, next).Label(next);
  }
  m.Load(a);
  for (auto _ : state) m.Run();
  state.counters["ns_per_word"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kWords,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Reads of "g"."x" (lowest of 20 scopes) each added to the sum; with the
// cache off every read searches the 20 scopes from the top.
void StateVarReads(benchmark::State& state, bool cached) {
  Machine m(XQ_STATEVARS_MAX_SCOPES);
  m.Vars().SetLookupCacheEnabled(cached ? 1 : 0);
  ScriptAssembler a;
  a.Word(0);
  for (int i = 0; i < kWords / 2; ++i) a.Op(OP_DT_STATEVAR_WORD).VarRef("g", "x").Op(OP_ADD_INT);
  m.Load(a);
  for (auto _ : state) m.Run();
  state.counters["ns_per_read_and_add"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (kWords / 2),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_StateVarRead_Cached(benchmark::State& state) {
  StateVarReads(state, true);
}
void BM_StateVarRead_Miss20Scopes(benchmark::State& state) {
  StateVarReads(state, false);
}

// 128 aliases, one of them the head of a chain of three links.
void BM_ResolveObjectName_128Aliases3Links(benchmark::State& state) {
  ScriptLogic logic;
  XQAliasManager& aliases = *logic.Core().GetAliasManager();
  aliases.SetAlias("chain0", "chain1");
  aliases.SetAlias("chain1", "chain2");
  aliases.SetAlias("chain2", "target");
  for (int i = 0; aliases.GetNumAliases() < 128; ++i) {
    std::string name = "alias";
    name += std::to_string(i);
    aliases.SetAlias(name.c_str(), "someone");
  }
  const char* out = nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(aliases.ResolveObjectName("chain0", out));
    benchmark::DoNotOptimize(out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--benchmark_min_time=0") g_checkRun = true;
  }
  Repeated("BM_Loop_Script", BM_Loop_Script)->Unit(benchmark::kMillisecond);
  Repeated("BM_Loop_ScriptPlain", BM_Loop_ScriptPlain)->Unit(benchmark::kMillisecond);
  Repeated("BM_Loop_LuaGlobals", BM_Loop_LuaGlobals)->Unit(benchmark::kMillisecond);
  Repeated("BM_Loop_LuaLocals", BM_Loop_LuaLocals)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Loop_ScriptAgainstLua_Interleaved", BM_Loop_ScriptAgainstLua_Interleaved)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  Repeated("BM_Words_Arithmetic", BM_Words_Arithmetic);
  Repeated("BM_Words_Jump", BM_Words_Jump);
  Repeated("BM_StateVarRead_Cached", BM_StateVarRead_Cached);
  Repeated("BM_StateVarRead_Miss20Scopes", BM_StateVarRead_Miss20Scopes);
  Repeated("BM_ResolveObjectName_128Aliases3Links", BM_ResolveObjectName_128Aliases3Links);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
