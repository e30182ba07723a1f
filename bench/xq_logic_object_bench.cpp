// Native-call dispatch of logic objects: a call offered to the chapter level
// and carried out by the plain level's table, against calling the same
// function directly and popping its parameters by hand.

#include <benchmark/benchmark.h>

#include <cstring>

#include "tests/support/ScriptFixture.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQProcess.h"

namespace {

struct Setup {
  ScriptLogic logic;
  XQProcess* process = nullptr;
  XQLogicForChaptersObject* lob = nullptr;

  Setup() {
    XQRunListEntry& entry = logic.Core().AddProcess("obj");
    process = &entry.process;
    lob = new XQLogicForChaptersObject(process, logic.Core().names.back()->c_str());
    process->SetLob(lob);
    lob->CreateTypedObject(0);
  }

  // The process waits on `id` with two text parameters, as the script machine leaves it.
  void Pend(std::int32_t id) {
    process->PushValue(XQExprCell::String("door"), TY_STRING);
    process->PushValue(XQExprCell::String("door"), TY_STRING);
    process->SetPendingFunction(id, 2, false);
  }
};

// 0x1017 (a_strings_equal) through the chapter level's dispatch.
void BM_DispatchStringsEqual(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    setup.Pend(0x1017);
    benchmark::DoNotOptimize(setup.lob->CallScriptFunction());
  }
}
BENCHMARK(BM_DispatchStringsEqual);

// Baseline: the same work without dispatch: compare, store the result, pop.
void BM_DirectStringsEqual(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    setup.Pend(0x1017);
    XQExprCell* params = setup.process->GetFunctionParameters();
    benchmark::DoNotOptimize(params);
    setup.process->SetFunctionResult(std::strcmp(params[0].str, params[1].str) == 0);
    setup.process->PopFunctionParameters();
    setup.process->SetPendingFunction(-1, 0, false);
  }
}
BENCHMARK(BM_DirectStringsEqual);

}  // namespace

BENCHMARK_MAIN();
