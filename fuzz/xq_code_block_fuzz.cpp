// Fuzz target of the "code_block" decoder: every input line is decoded as the
// logic core decodes the lines of a script's hex bytes. It must never read
// past a line's end nor write past its output, yields at most one byte per
// three characters (rounded up), and agrees with the C library's "%2x" read
// at every third character up to the line's end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "xq/logic/XQLogicCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  std::size_t start = 0;
  while (start <= size) {
    std::size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    // The line as the named-data reader hands it over: its own terminated copy.
    const std::string line(reinterpret_cast<const char*>(data) + start, end - start);
    std::uint8_t out[16];
    const std::uint32_t count = XQLogicCore::DecodeHexLine(line.c_str(), out, sizeof out);
    const std::size_t length = line.find('\0') == std::string::npos ? line.size() : line.find('\0');
    if (count > (length + 2) / 3) std::abort();
    std::uint32_t expected = 0;
    for (std::size_t at = 0; at < length; at += 3) {
      unsigned value = 0;
      if (std::sscanf(line.c_str() + at, "%2x", &value) != 1) break;
      if (expected < sizeof out && out[expected] != static_cast<std::uint8_t>(value)) std::abort();
      ++expected;
    }
    if (expected != count) std::abort();
    start = end + 1;
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"lines", FuzzBytes("0a 1b 2c\n0x1 ff 7\nAB CD EF 01 23 45 67 89 ab cd ef 01 23 45 67 89 ab\n g\n")},
      {"odd", FuzzBytes("0\n1 \nfff\n0X\n\n")},
  };
}
