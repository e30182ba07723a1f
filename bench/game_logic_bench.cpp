// The game logic's hot paths against plain baselines in the same run.
//
// Dispatch: a pending game call (id 0x4010, two text parameters) through
// ZORLogicObject::CallScriptFunction against calling the same handler
// directly on the same parameter block and popping it by hand. Before
// timing, both are checked to leave the same result and an empty stack.
//
// A logic step: ZORLogic::Run in free roaming over 300 game processes, each
// waiting in a game call its row keeps pending, against the framework's
// update without a time step over the same core. Before timing, both are
// checked to leave every process waiting in its call, and each to have
// called every row once in two steps (the event manager takes every other).

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ScriptAssembler.h"
#include "xq/logic/XQProcess.h"

namespace {

// The handler of the timed call: whether the two texts are equal.
int StringsEqual(XQLogicObject* caller, XQExprCell* params) {
  caller->GetOwnerProcess()->SetFunctionResult(std::strcmp(params[0].str, params[1].str) == 0);
  return 1;
}

// Counts its calls and keeps the call pending.
std::uint64_t g_waits = 0;
int Wait(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  ++g_waits;
  return 2;
}

// A game object whose game rows are the bench's.
class BenchObject : public ZORLogicObject {
 public:
  BenchObject(XQProcess* process, const char* name, XQScriptFunction row)
      : ZORLogicObject(process, name), m_row(row) {}

 protected:
  XQScriptFunction GetGameScriptFunction(std::size_t /*index*/) const override { return m_row; }

 private:
  XQScriptFunction m_row;
};

std::string PlayerBlock() {
  return GameObjectBlock(
      "hero",
      "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n\tB:\tis_static_mode = "
      "FALSE\r\n");
}

void CheckCompleted(XQProcess& process, std::uint32_t top, const char* what) {
  BenchCheckEqual(process.GetFunctionResult(), 1, what);
  BenchCheckEqual(process.GetTopOfExprStack(), top, "expression stack after the call");
  BenchCheckEqual(process.GetPendingFunction(), -1, "pending function after the call");
}

struct DispatchSetup {
  GameLogicWorld world{PlayerBlock(), {}};
  XQProcess process;
  BenchObject lob{&process, "bench", &StringsEqual};

  DispatchSetup() { lob.CreateTypedObject(0); }
  void Pend() {
    process.PushValue(XQExprCell::String("door"), TY_STRING);
    process.PushValue(XQExprCell::String("door"), TY_STRING);
    process.SetPendingFunction(0x4010, 2, false);
  }
};

void BM_DispatchGameCall(benchmark::State& state) {
  DispatchSetup setup;
  const std::uint32_t top = setup.process.GetTopOfExprStack();
  setup.Pend();
  setup.process.SetFunctionResult(0);
  BenchCheckEqual(setup.lob.CallScriptFunction(), 1, "the dispatched call completed");
  CheckCompleted(setup.process, top, "strings equal through the dispatch");
  for (auto _ : state) {
    setup.Pend();
    benchmark::DoNotOptimize(setup.lob.CallScriptFunction());
  }
}
BENCHMARK(BM_DispatchGameCall);

// Baseline: the handler on the same block, then the pop by hand.
void CallDirectly(XQLogicObject& lob, XQProcess& process) {
  XQExprCell* const params = process.GetFunctionParameters();
  // Passed as a constant: the writable form's "+r,m" operand lets this
  // compiler read the pointer back as garbage.
  benchmark::DoNotOptimize(params);
  StringsEqual(&lob, params);
  process.PopFunctionParameters();
  process.SetPendingFunction(-1, 0, false);
}

void BM_DirectGameCall(benchmark::State& state) {
  DispatchSetup setup;
  const std::uint32_t top = setup.process.GetTopOfExprStack();
  setup.Pend();
  setup.process.SetFunctionResult(0);
  CallDirectly(setup.lob, setup.process);
  CheckCompleted(setup.process, top, "strings equal called directly");
  for (auto _ : state) {
    setup.Pend();
    CallDirectly(setup.lob, setup.process);
  }
}
BENCHMARK(BM_DirectGameCall);

constexpr std::uint32_t kProcesses = 300;

// The player and 300 processes waiting in a game call, in free roaming.
struct StepSetup {
  GameLogicWorld world{PlayerBlock(), {}};
  std::vector<unsigned char> code = ScriptAssembler().Call(0x4010, 0).Finish();

  StepSetup() {
    GameLogicWorldCore& core = world.Core();
    core.makeObject = [](XQProcess* process, std::int32_t type, const char* name) -> XQLogicObject* {
      auto* lob = type == ZOR_LOBTYPE_PLAYER ? new ZORLogicObject(process, name)
                                             : new BenchObject(process, name, &Wait);
      lob->CreateTypedObject(type);
      return lob;
    };
    std::vector<std::pair<std::string, std::int32_t>> objects = {{"hero", ZOR_LOBTYPE_PLAYER}};
    for (std::uint32_t i = 0; i < kProcesses; ++i) objects.emplace_back("waiter_" + std::to_string(i), 0);
    world.Remake(objects);
    // A new game: the set change makes the objects afresh.
    ZORLogic& logic = world.Logic();
    logic.StartChapter("s", "c", "set");
    logic.BeginRequestedChapter();
    logic.Run(0.0f, true);
    BenchCheckEqual(logic.GetLogicState(), 1, "the logic runs");
    core.SetPlayerProcessId(static_cast<std::int32_t>(GameLogicWorld::kFirstObjectId));
    for (std::uint32_t i = 1; i <= kProcesses; ++i) {
      XQProcess& process = *core.GetProcessById(GameLogicWorld::kFirstObjectId + i);
      process.SetCode(code.data(), static_cast<std::int32_t>(code.size()));
      process.SetStatus(RS_RUNNING);
    }
  }
  // Every waiter stays in its call.
  bool AllWaiting() {
    for (std::uint32_t i = 1; i <= kProcesses; ++i) {
      if (world.Core().GetProcessById(GameLogicWorld::kFirstObjectId + i)->GetPendingFunction() != 0x4010)
        return false;
    }
    return true;
  }
};

void BM_LogicRunFreeRoaming(benchmark::State& state) {
  StepSetup setup;
  // The event manager takes every other step: two steps run every process once.
  g_waits = 0;
  BenchCheck(setup.world.Logic().Run(0.0f, true), "a step runs");
  BenchCheck(setup.world.Logic().Run(0.0f, true), "a step runs");
  BenchCheckEqual(g_waits, std::uint64_t{kProcesses}, "rows called in two steps");
  BenchCheck(setup.AllWaiting(), "every process waits in its call");
  for (auto _ : state) benchmark::DoNotOptimize(setup.world.Logic().Run(0.0f, true));
}
BENCHMARK(BM_LogicRunFreeRoaming);

// Baseline: the framework's update without a time step over the same core.
void BM_FrameworkUpdate(benchmark::State& state) {
  StepSetup setup;
  XQLogic& logic = setup.world.Logic();
  g_waits = 0;
  logic.XQLogic::Update(nullptr);
  logic.XQLogic::Update(nullptr);
  BenchCheckEqual(g_waits, std::uint64_t{kProcesses}, "rows called in two updates");
  BenchCheck(setup.AllWaiting(), "every process waits in its call");
  for (auto _ : state) benchmark::DoNotOptimize(logic.XQLogic::Update(nullptr));
}
BENCHMARK(BM_FrameworkUpdate);

}  // namespace

BENCHMARK_MAIN();
