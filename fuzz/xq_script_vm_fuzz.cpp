// Runs arbitrary code through the script machine: every read must stay inside
// the code, every bad word, operand, target or count must be reported, and
// nothing may run on after a report the reporter returned from. A jump limit
// bounds each turn. Native calls of block 0x1000 go to the real functions of
// every logic object, with whatever the code left on the stack as parameters;
// other blocks are answered by the recording object.
//
// Input: one byte of settings, then the code (16-bit little-endian words).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/QyFatal.h"
#include "tests/support/ScriptFixture.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"

namespace {

// Returns like a debugger would, so every check's "skip the unsafe step" path runs.
void ReturningReporter(const char*, int, const char*) {}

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
  QySetFatalReporter(&ReturningReporter);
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
    entry.process.SetCode(code.data(), static_cast<std::int32_t>(code.size()));
    for (int turn = 0; turn < kTurns && entry.process.HasCode(); ++turn) vm.RunProcess(&entry.process);
  }
  QySetFatalReporter(nullptr);
  return 0;
}
