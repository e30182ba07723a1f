// Runs arbitrary code through the script machine: every read must stay inside
// the code, every bad word, operand, target or count must be reported, and
// nothing may run on after a report the reporter returned from. A jump limit
// bounds each turn. Native calls of block 0x1000 go to the real functions of
// every logic object, with whatever the code left on the stack as parameters;
// other blocks are answered by the recording object.
//
// With settings bit 32 the code runs on its translation, as the game's
// loaders hand it over, which must keep to the code as strictly.
//
// Input: one byte of settings, then the code (16-bit little-endian words).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"

namespace {

// Block 0x1000 through the real table; the rest recorded.
class NativeLogicObject : public RecordingLogicObject {
 public:
  using RecordingLogicObject::RecordingLogicObject;
  int CallScriptFunction() override {
    const std::int32_t id = GetOwnerProcess()->GetPendingFunction();
    // The plain level's own row, as the plain level runs it.
    if (id >= 0x1000 && id < 0x1000 + NUM_SCRIPT_FUNCTIONS)
      return RunScriptFunction(ms_functionTableXQLogicObject[static_cast<std::size_t>(id - 0x1000)]);
    return RecordingLogicObject::CallScriptFunction();
  }
};

constexpr std::uint64_t kJumpLimit = 2000;
constexpr int kTurns = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Returns like a debugger would, so every check's "skip the unsafe step" path runs.
  SetReturningFuzzReporter();
  const std::uint8_t settings = data[0];
  // A heap copy of its own, so a read past the code is caught.
  std::vector<unsigned char> code(data + 1, data + size);
  {
    ScriptLogic logic;
    // One object "g" with a variable of every type: short names, so that
    // mutated code finds them ("g\0i\0" ...).
    logic.AddScope("globals",
                   "{g}\r\n\tI:\ti = 5\r\n\tF:\tf = 1.5\r\n\tB:\tb = TRUE\r\n\tV:\tv = [ 1.0, 2.0, 3.0 ]\r\n"
                   "\tM:\tm = \"text\"\r\n\tS:\ts = \"fixed\"\r\n\tI[2]:\ta\r\n\t\t[0] = 1\r\n\t\t[1] = 2\r\n"
                   "{\\g}\r\n");
    XQRunListEntry& entry = logic.Core().AddProcess("obj");
    entry.process.SetLob(new NativeLogicObject(&entry.process, logic.Core().names.back()->c_str()));
    logic.Core().AddProcess("other");
    XQStateVariables& vars = *logic.Core().GetStateVariables();
    XQAliasManager& aliases = *logic.Core().GetAliasManager();
    aliases.SetAlias("h", "g");
    aliases.SetAlias("k", "h");
    if (settings & 1) vars.SetPinNewCacheEntries(1);
    if (settings & 2) vars.SetLookupCacheEnabled(0);
    if (settings & 4) logic.Core().GetEventGenerator()->RegisterVariableEvent(0, "g", "i");
    if (settings & 8) vars.SetSuppressChangeEvents(1);
    // Native calls answer "again" (0) for a few turns when asked to.
    if (settings & 16) logic.Core().Lob(0).results = {0, 0, 1};
    XQScriptVM& vm = *logic.Core().GetScriptVM();
    vm.SetJumpLimit(kJumpLimit);
    std::shared_ptr<XQScriptTranslation> translation;
    if (settings & 32)
      translation =
          std::make_shared<XQScriptTranslation>(code.data(), static_cast<std::int32_t>(code.size()));
    entry.process.SetCode(code.data(), static_cast<std::int32_t>(code.size()), translation);
    for (int turn = 0; turn < kTurns && entry.process.HasCode(); ++turn) vm.RunProcess(&entry.process);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  // Each seed: the settings byte, then code over the object "g" of the
  // target's scope.
  auto seed = [](const char* name, std::uint8_t settings, ScriptAssembler& a) {
    std::vector<std::uint8_t> bytes{settings};
    const std::vector<unsigned char> code = a.Finish();
    bytes.insert(bytes.end(), code.begin(), code.end());
    return FuzzSeed{name, bytes};
  };
  std::vector<FuzzSeed> seeds;
  {
    // A counting loop: i += 1 while i < 20, then a call to a subroutine.
    ScriptAssembler a;
    a.Label("top").Op(103).VarRef("g", "i").Word(1).Op(110).Op(108).VarRef("g", "i");
    a.Op(103).VarRef("g", "i").Word(20).Op(119).Branch(136, "top");
    a.Branch(141, "sub").Op(142).Label("sub").Op(103).VarRef("h", "i").Op(108).VarRef("k", "i").Op(143);
    seeds.push_back(seed("loop", 0, a));
    seeds.push_back(seed("loop_translated", 32, a));
  }
  {
    // Waits: timers and an event wait, answered "again" for a few turns.
    ScriptAssembler a;
    a.Op(145).String("Idle").Branch(0, "body").Label("body");
    a.Op(101).F32(0.5f).Word(1).Call(0x1006, 2).Word(2).Call(0x1004, 1);
    a.Op(106)
        .String("g")
        .Op(106)
        .String("i")
        .Word(7)
        .Call(0x1002, 3)
        .Call(0x1004, 0, true)
        .Branch(140, "body");
    seeds.push_back(seed("waits", 16 | 4, a));
  }
  {
    // Arrays: elements read, written and read out of range.
    ScriptAssembler a;
    a.Word(1).Op(146).VarRef("g", "a").Op(108).VarRef("g", "i");
    a.Word(0).Word(9).Op(148).VarRef("g", "a");
    a.Word(5).Op(146).VarRef("g", "a").Word(1).Op(147).VarRef("g", "v").Op(109).VarRef("g", "v");
    a.Op(104).VarRef("g", "v").Op(109).VarRef("g", "v").Op(142);
    seeds.push_back(seed("arrays", 1, a));
  }
  {
    // Native calls with texts: aliases set and removed, a text assigned.
    ScriptAssembler a;
    a.Op(106).String("alias").Op(106).String("g").Call(0x100C, 2);
    a.Op(106).String("alias").Call(0x100D, 1).Op(106).String("changed").Op(108).VarRef("g", "m");
    a.Op(105).VarRef("g", "s").Call(0x2001, 1).Op(142);
    seeds.push_back(seed("texts", 2, a));
  }
  {
    // Numbers: integer and float arithmetic, a random number as a result.
    ScriptAssembler a;
    a.Op(101).I32(-7).Op(101).I32(3).Op(113).Op(101).I32(5).Op(121).Op(108).VarRef("g", "i");
    a.Op(103).VarRef("g", "f").Op(101).F32(2.5f).Op(124).Op(108).VarRef("g", "f");
    a.Word(10).Call(0x100E, 1).Op(107).Op(108).VarRef("g", "i").Op(101).I32(0).Op(101).I32(1).Op(113);
    a.Op(103).VarRef("g", "b").Op(133).Op(108).VarRef("g", "b").Op(142);
    seeds.push_back(seed("numbers", 8, a));
    seeds.push_back(seed("numbers_translated", 8 | 32, a));
  }
  {
    // Native calls missing their parameters, or given the wrong kinds.
    ScriptAssembler a;
    a.Call(0x100C, 0).Call(0x100E, 0).Call(0x1002, 1).Word(3).Call(0x100D, 1);
    a.Op(101).F32(1.0f).Call(0x100C, 2).Call(0x1003, -1).Op(142);
    seeds.push_back(seed("missing_parameters", 0, a));
  }
  return seeds;
}
