// The framework's command line with command files. The input is split at
// each byte 0x01: the command line, then the files "a", "b" and "c" of a
// folder of the run's own (the default path prefix), which may name each
// other ("@b"). Every argument read is then looked up by its name.
//
// Inputs with more than 16 '@' are skipped: files that name each other
// several times each fan out into very many reads (bounded by the nesting
// limit alone), which is a separate fault with its own tests. Inputs with
// '/', '\' or ".." are skipped too, so that no name leaves the folder.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQCommandLine.h"

namespace {

constexpr std::size_t kMaxCommandFileNames = 16;

const TempDirectory& Folder() {
  static TempDirectory folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const bool hasZero = all.find('\0') != std::string::npos;
  if (static_cast<std::size_t>(std::count(all.begin(), all.end(), '@')) > kMaxCommandFileNames) return 0;
  if (all.find_first_of("/\\") != std::string::npos || all.find("..") != std::string::npos) return 0;
  const std::vector<std::string> parts = FuzzSplit(data, size, kFuzzPartSeparator, 4);
  const char* names[] = {"a", "b", "c"};
  for (std::size_t i = 0; i < 3; ++i) {
    std::ofstream out(Folder().File(names[i]), std::ios::binary | std::ios::trunc);
    if (i + 1 < parts.size()) out << parts[i + 1];
  }
  XQFile::SetDefaultPathPrefix((Folder().Path() + "/").c_str());
  // The command line as the program gets it: a C string.
  const std::string line = parts[0].substr(0, parts[0].find('\0'));

  SetThrowingFuzzReporter();
  FakeXQPlatform platform;
  try {
    XQCommandLine commandLine(&platform, line.c_str());
    for (std::uint32_t i = 0; i < commandLine.GetNumArgs(); ++i) {
      const char* name = commandLine.GetArgName(i);
      const char* value = commandLine.GetArgValue(i);
      FuzzCheck(name != nullptr || value != nullptr);
      if (name) {
        FuzzCheck(name[0] == '-');
        // A command file's token may hold zero bytes; such a switch is
        // kept but cannot be named.
        if (!hasZero) FuzzCheck(commandLine.HasSwitch(name));
        commandLine.GetSwitchValue(name);
      }
      if (value) FuzzCheck(std::strlen(value) <= size);
    }
    FuzzCheck(!commandLine.HasSwitch(""));
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"nested", FuzzJoin({"-first @a -last \"-dataroot=C:My Data\" pos", "-a=1\n-b\r\n  pos\t@b \"q r\" -e",
                           "-c=3\n@c", "-x= -y -a=b=c file"},
                          kFuzzPartSeparator)},
      {"quotes", FuzzBytes("ab\"cd ef\" \"a b\"c \"\" x \"\" \"-open=runs to the end")},
      {"loop", FuzzJoin({"@a", "again @a"}, kFuzzPartSeparator)},
      {"missing", FuzzBytes("-x @nothing")},
      {"separator", FuzzBytes("file=name")},
  };
}
