#include "platform/posix/PlatformStackTrace.h"

#include <backtrace.h>
#include <dlfcn.h>
#include <pthread.h>

#include <cstdint>

namespace {

// Bounds of the calling thread's stack, found once per thread.
struct StackBounds {
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
};

StackBounds FindStackBounds() {
  StackBounds bounds;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
  void* base = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &base, &size) == 0) {
    bounds.low = reinterpret_cast<std::uintptr_t>(base);
    bounds.high = bounds.low + size;
  }
  pthread_attr_destroy(&attributes);
  return bounds;
}

const StackBounds& ThreadStackBounds() {
  thread_local const StackBounds bounds = FindStackBounds();
  return bounds;
}

// The debug information of the running program; null when it cannot be read.
backtrace_state* DebugInfo() {
  static backtrace_state* const state = backtrace_create_state(
      nullptr, /*threaded=*/1, [](void*, const char*, int) {}, nullptr);
  return state;
}

struct LineLookup {
  const char* file = nullptr;
  int line = 0;
};

}  // namespace

bool PlatformStackTrace::ReadFrameRecord(const void* frame, FrameRecord& record) {
  const auto address = reinterpret_cast<std::uintptr_t>(frame);
  const StackBounds& bounds = ThreadStackBounds();
  if (address % alignof(void*) != 0) return false;
  if (address < bounds.low || bounds.high < sizeof(void*) * 2 || address > bounds.high - sizeof(void*) * 2) {
    return false;
  }
  const void* const* words = static_cast<const void* const*>(frame);
  record.callerFrame = words[0];
  record.returnAddress = words[1];
  return true;
}

bool PlatformStackTrace::SourceLineOfAddress(const void* address, const char*& file, int& line) {
  // Only an address inside the program or a library it loaded: the debug
  // information also holds ranges from address zero for code the linker
  // dropped, which would name a line for any low address.
  Dl_info module;
  if (dladdr(address, &module) == 0) return false;
  backtrace_state* state = DebugInfo();
  if (!state) return false;
  LineLookup lookup;
  // The first answer is the innermost of the inlined calls at the address.
  backtrace_pcinfo(
      state, reinterpret_cast<std::uintptr_t>(address),
      [](void* data, std::uintptr_t, const char* fileName, int lineNumber, const char*) -> int {
        auto* found = static_cast<LineLookup*>(data);
        if (!fileName) return 0;
        found->file = fileName;
        found->line = lineNumber;
        return 1;
      },
      [](void*, const char*, int) {}, &lookup);
  if (!lookup.file) return false;
  file = lookup.file;
  line = lookup.line;
  return true;
}
