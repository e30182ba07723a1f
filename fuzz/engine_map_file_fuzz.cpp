// Linker map files, as the crash report reads them for function names. The
// first eight bytes are the address looked up (little-endian), the next one
// the size of the name buffer; the rest is the file, written to a folder of
// the run's own and read afresh (the cache is emptied each time). A name
// found fits its buffer, terminated.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/shell/QyMapFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/RecordingBugReportDelivery.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

constexpr std::size_t kHead = 9;

const std::string& MapFilePath() {
  static TempDirectory folder;
  static const std::string path = folder.File("fuzz.map");
  return path;
}

std::string MapEntry(const std::string& name, std::uint64_t address) {
  char text[200];
  std::snprintf(text, sizeof text, " 0001:%08x       %-26s %016llx f   object.o", 0x100u, name.c_str(),
                static_cast<unsigned long long>(address));
  return text;
}

std::vector<std::uint8_t> MapFileSeed(std::uint64_t address, std::uint8_t capacity, const std::string& text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(9 + text.size());
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
  bytes.push_back(capacity);
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHead) return 0;
  std::uint64_t address = 0;
  for (int i = 0; i < 8; ++i) address |= std::uint64_t{data[i]} << (8 * i);
  const std::size_t capacity = data[8];
  {
    std::ofstream out(MapFilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + kHead), static_cast<std::streamsize>(size - kHead));
  }
  SetThrowingFuzzReporter();
  try {
    QyMapFile::ClearCache();
    RecordingBugReportDelivery delivery;
    // The buffer on the heap at its exact size, so that a write past it is caught.
    std::vector<char> out(capacity + 1, '\x7f');
    if (QyMapFile::FindName(MapFilePath().c_str(), address, out.data(), capacity, &delivery) && capacity > 0)
      FuzzCheck(std::memchr(out.data(), '\0', capacity) != nullptr);
    FuzzCheck(out[capacity] == '\x7f');
    QyMapFile::ClearCache();
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string map = "  Program entry point at                   0001:00000000   Lib:Object\n\n" +
                          MapEntry("_Z3fooi", 0x401000) + "\nshort 1 2\n" + MapEntry("_Z3barv", 0x401200) +
                          "\n" + MapEntry("plain_c_function", 0x401400) + "\n " + std::string(1100, 'x') +
                          "\n" + MapEntry("_ZN5Outer5InnerIiE3runEPKcRKSt6vectorIiSaIiEE", 0x402000) + "\n" +
                          MapEntry("_Z3endv", 0x403000) + "\n";
  return {
      {"found", MapFileSeed(0x401100, 64, map)},
      {"long_line_on_the_way", MapFileSeed(0x401500, 200, map)},
      {"demangled_cut", MapFileSeed(0x402100, 12, map)},
      {"below_the_first", MapFileSeed(0x400000, 1, map)},
      {"odd_bytes", MapFileSeed(0x2800, 32,
                                MapEntry("_Z3foov", 0x1000) + "\t" + MapEntry("_Z3barv", 0x2000) +
                                    std::string(3, '\0') + MapEntry("_Z3endv", 0x3000) + "\r\n")},
  };
}
