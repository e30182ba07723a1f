/*
 * Finds out whether addresses resolve to lines by looking up a marker function of this very file.
 * The path found may carry directories, so the file name is searched for within it.
 */
#include "tests/support/BuildFacts.h"

#include <cstdint>
#include <cstring>

#include "platform/posix/CrashSymbols.h"

namespace {

__attribute__((noinline)) int MarkerFunction(int value) {
  asm volatile("" ::: "memory");
  return value + 1;
}

}  // namespace

bool BuildHasLineInformation() {
  if (!platform::CrashSymbols::Initialise()) return false;
  const char* file = nullptr;
  int line = 0;
  const auto address = reinterpret_cast<std::uint64_t>(&MarkerFunction);
  return platform::CrashSymbols::SourceLine(address, file, line) && file != nullptr && line > 0 &&
         std::strstr(file, "BuildFacts.cpp") != nullptr;
}
