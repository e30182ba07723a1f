#include "platform/posix/CrashSymbols.h"

#include <backtrace.h>
#include <cxxabi.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

backtrace_state* g_state = nullptr;

void IgnoreError(void*, const char*, int) {}

struct SymbolLookup {
  const char* name = nullptr;
};

struct LineLookup {
  const char* file = nullptr;
  int line = 0;
};

struct Frames {
  std::uint64_t* out;
  std::size_t capacity;
  std::size_t count;
};

}  // namespace

bool CrashSymbols::Initialise() {
  if (!g_state) g_state = backtrace_create_state(nullptr, /*threaded=*/1, &IgnoreError, nullptr);
  return g_state != nullptr;
}

bool CrashSymbols::IsInitialised() {
  return g_state != nullptr;
}

bool CrashSymbols::SymbolName(std::uint64_t address, const char*& name) {
  if (!g_state) return false;
  SymbolLookup lookup;
  backtrace_syminfo(
      g_state, static_cast<std::uintptr_t>(address),
      [](void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
        static_cast<SymbolLookup*>(data)->name = symbol;
      },
      &IgnoreError, &lookup);
  if (!lookup.name || !lookup.name[0]) return false;
  name = lookup.name;
  return true;
}

bool CrashSymbols::SourceLine(std::uint64_t address, const char*& file, int& line) {
  if (!g_state) return false;
  LineLookup lookup;
  backtrace_pcinfo(
      g_state, static_cast<std::uintptr_t>(address),
      [](void* data, std::uintptr_t, const char* fileName, int lineNumber, const char*) -> int {
        if (!fileName) return 0;
        auto* found = static_cast<LineLookup*>(data);
        found->file = fileName;
        found->line = lineNumber;
        return 1;
      },
      &IgnoreError, &lookup);
  if (!lookup.file) return false;
  file = lookup.file;
  line = lookup.line;
  return true;
}

std::size_t CrashSymbols::UnwindCallingThread(std::uint64_t* out, std::size_t capacity) {
  if (!g_state || !out || capacity == 0) return 0;
  Frames frames{out, capacity, 0};
  backtrace_simple(
      g_state, 0,
      [](void* data, std::uintptr_t pc) -> int {
        auto* walk = static_cast<Frames*>(data);
        // The outermost frame has no caller: its return address 0 comes
        // back as 0 or, lowered by one, as all ones.
        if (walk->count >= walk->capacity || pc == 0 || pc == ~std::uintptr_t{0}) return 1;
        walk->out[walk->count++] = pc;
        return 0;
      },
      &IgnoreError, &frames);
  return frames.count;
}

bool CrashSymbols::Demangle(const char* name, char* out, std::size_t capacity) {
  if (!name || !out || capacity == 0) return false;
  int status = 0;
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || !demangled) {
    std::free(demangled);
    return false;
  }
  std::size_t length = std::strlen(demangled);
  if (length >= capacity) length = capacity - 1;
  std::memcpy(out, demangled, length);
  out[length] = '\0';
  std::free(demangled);
  return true;
}

}  // namespace platform
