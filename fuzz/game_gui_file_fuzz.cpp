// The game's GUI files: the input is a GUI text file read line by line
// through the game's GUI file over a framework file, as the GUI reads its
// screen files. Every line must be stored whole up to the buffer and
// terminated, and reading must reach the end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/QyFatal.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/app/JOVGuiFile.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  FakeXQPlatform platform;
  platform.SetFileFactory([&bytes] { return new MemoryXQFile(bytes); });
  SetThrowingFuzzReporter();
  try {
    JOVGuiFile file("data\\global\\ui\\Calvorn.xml");
    FuzzCheck(file.Open());
    Gui::GString<char> line;
    std::size_t lines = 0;
    while (!file.IsEof()) {
      const std::uint32_t length = file.ReadLine(line);
      FuzzCheck(length <= JOVGuiFile::kLineBufferSize);
      FuzzCheck(line.Length() <= length);
      FuzzCheck(++lines <= size + 1);
    }
    FuzzCheck(file.Tell() == size);
    FuzzCheck(file.Seek(0, 7) == 0);
  } catch (const QyFatalException&) {
    // A carriage return without its line feed is asserted.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"lines", FuzzBytes("<screen>\r\n  <layer name=\"FADEL_Root_Layer\"/>\n</screen>")},
      {"long", FuzzBytes(std::string(1500, 'a') + "\nb\n")},
      {"empty_lines", FuzzBytes("\n\n\r\n")},
      {"nul", FuzzBytes(std::string("a\0b\nc", 5))},
  };
}
