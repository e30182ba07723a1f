// Restores damaged "PROCESS_" records: a refused record must leave the
// process as it was; an accepted one must be safe to run.
//
// Input: bytes XORed over a well-formed 328-byte record of a process with
// code, stack values (one string saved by its text) and an entry name; what
// is left over becomes the record's string table.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

struct Snapshot {
  std::int32_t pc, entryPoint, scriptLength, effectiveLength, status, pending;
  std::uint32_t top, callTop;

  static Snapshot Of(const XQProcess& p) {
    return {p.GetProgramCounter(),        p.GetEntryPoint(),    p.GetScriptLength(),
            p.GetEffectiveScriptLength(), p.GetStatus(),        p.GetPendingFunction(),
            p.GetTopOfExprStack(),        p.GetTopOfCallStack()};
  }
  bool operator==(const Snapshot&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No record may make a fatal report, restored or run: it would end the
  // game. The exception escapes as a failure.
  SetThrowingFuzzReporter();
  {
    ScriptLogic logic;
    logic.AddScope("globals", "{g}\r\n\tI:\ti = 5\r\n{\\g}\r\n");
    // The script array: a little code that reads and writes a variable and
    // calls a native function, then a text the stack can point into.
    ScriptAssembler a;
    a.Label("top").Op(103).VarRef("g", "i").Word(1).Op(110).Op(108).VarRef("g", "i").Call(0x1001, 0).Branch(
        140, "top");
    std::vector<unsigned char> script = a.Finish();
    const auto codeLength = static_cast<std::int32_t>(script.size());
    const char inscript[] = "inscript";
    script.insert(script.end(), inscript, inscript + sizeof inscript);
    logic.Core().SetScriptArray(script.data(), static_cast<std::uint32_t>(script.size()));

    XQRunListEntry& entry = logic.Core().AddProcess("obj");
    XQProcess& process = entry.process;
    process.SetCode(script.data(), codeLength);
    process.SetEntryPoint(0, 0);
    process.PushValue(XQExprCell::Int(42), TY_INT);
    process.PushValue(XQExprCell::String(reinterpret_cast<const char*>(script.data() + codeLength)),
                      TY_STRING);
    process.PushValue(XQExprCell::String(logic.Core().PoolString("from a variable")), TY_STRING);
    process.SetEntryName("idle");

    XQSaveGameChunkWriter writer("PROCESS_", 0);
    process.Save(writer);
    const std::uint8_t* saved = writer.GetDataBuffer().GetData();
    std::vector<std::uint8_t> record(saved, saved + writer.GetDataBuffer().GetSize());
    const auto& table = writer.GetStringTable();
    std::vector<std::uint8_t> strings(table.GetBuffer(), table.GetBuffer() + table.GetSize());
    for (std::size_t i = 0; i < size && i < record.size(); ++i) record[i] ^= data[i];
    if (size > record.size()) strings.assign(data + record.size(), data + size);

    const std::vector<std::uint8_t> image = SaveImageBuilder().Add("PROCESS_", record, strings, 0, 1).Build();
    XQSaveGameImage saveImage(image.data(), static_cast<std::uint32_t>(image.size()));
    const XQSaveGameChunkHeader* chunk = saveImage.FindChunk(nullptr, XQSaveGameChunkId("PROCESS_", 0, 1), 0);
    if (chunk) {
      const Snapshot before = Snapshot::Of(process);
      const std::int32_t result = process.Restore(*chunk);
      if (result != 0 && !(Snapshot::Of(process) == before)) __builtin_trap();  // refused, yet changed
      if (result == 0) {
        XQScriptVM& vm = *logic.Core().GetScriptVM();
        vm.SetJumpLimit(100);
        vm.RunProcess(&process);
      }
    }
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  // XOR masks over the record: untouched, a changed counter, a changed
  // stack type, and a string table of its own.
  std::vector<std::uint8_t> counter(8, 0);
  counter[4] = 0x10;
  std::vector<std::uint8_t> stack(64, 0);
  stack[60] = 0x03;
  std::vector<std::uint8_t> table(328, 0);
  const std::string strings = std::string("idle\0other\0\0", 12);
  table.insert(table.end(), strings.begin(), strings.end());
  return {{"untouched", {}}, {"counter", counter}, {"stack_type", stack}, {"string_table", table}};
}
