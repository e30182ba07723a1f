// The debug command file the game reads with "-usecommandfile": the input is
// the whole file ("COMMAND.TXT"), read once by the logic as named data and
// its "code_block" handed to the logic core as a command script, which the
// next logic update runs. Nothing of it is run by a shell or forms a path; a
// fatal report is a clean refusal of the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/common/QyFatal.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/ThrowingFatalReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  SetThrowingFuzzReporter();
  LogicTestPlatform platform;
  int made = 0;
  platform.SetFileFactory([&]() -> XQFile* {
    ++made;
    return new MemoryXQFile(bytes);
  });
  try {
    MemoryLogic logic;
    logic.SetCommandFile("COMMAND.TXT");
    logic.PollCommands();
    logic.Update(nullptr);
    // The file is read once only.
    logic.PollCommands();
    FuzzCheck(made == 1);
  } catch (const QyFatalException&) {
    // A refused command file.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"call", FuzzBytes(BlockText("command", CodeBlockText({0x01, 0x10, 0x00, 0x00})))},
      {"wide",
       FuzzBytes(BlockText("command", CodeBlockText({0x01, 0x10, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}, 3)))},
      {"empty", FuzzBytes(BlockText("command", CodeBlockText({})))},
      {"no_block", FuzzBytes(BlockText("other", CodeBlockText({0x01})))},
  };
}
