// Native-call dispatch of logic objects: a call offered to the chapter level
// and carried out by the plain level's table, against calling the same
// function directly and popping its parameters by hand. Before timing, both
// are checked to leave the same result and an empty stack.

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/BenchCheck.h"
#include "tests/support/ScriptFixture.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQProcess.h"

namespace {

void CheckCompleted(XQProcess* process, std::uint32_t top, const char* what) {
  BenchCheckEqual(process->GetFunctionResult(), 1, what);
  BenchCheckEqual(process->GetTopOfExprStack(), top, "expression stack after the call");
  BenchCheckEqual(process->GetPendingFunction(), -1, "pending function after the call");
}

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
  const std::uint32_t top = setup.process->GetTopOfExprStack();
  setup.Pend(0x1017);
  setup.process->SetFunctionResult(0);
  BenchCheckEqual(setup.lob->CallScriptFunction(), 1, "the dispatched call completed");
  CheckCompleted(setup.process, top, "strings equal through the dispatch");
  for (auto _ : state) {
    setup.Pend(0x1017);
    benchmark::DoNotOptimize(setup.lob->CallScriptFunction());
  }
}
BENCHMARK(BM_DispatchStringsEqual);

// Baseline: the same work without dispatch: compare, store the result, pop.
void CallDirectly(XQProcess* process) {
  const XQExprCell* const params = process->GetFunctionParameters();
  // Passed as a constant: the writable form's "+r,m" operand lets this
  // compiler read the pointer back as garbage.
  benchmark::DoNotOptimize(params);
  process->SetFunctionResult(std::strcmp(params[0].str, params[1].str) == 0);
  process->PopFunctionParameters();
  process->SetPendingFunction(-1, 0, false);
}

void BM_DirectStringsEqual(benchmark::State& state) {
  Setup setup;
  const std::uint32_t top = setup.process->GetTopOfExprStack();
  setup.Pend(0x1017);
  setup.process->SetFunctionResult(0);
  CallDirectly(setup.process);
  CheckCompleted(setup.process, top, "strings equal called directly");
  for (auto _ : state) {
    setup.Pend(0x1017);
    CallDirectly(setup.process);
  }
}
BENCHMARK(BM_DirectStringsEqual);

}  // namespace

BENCHMARK_MAIN();
