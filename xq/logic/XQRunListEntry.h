#pragma once
// One process of a run list of the logic core.

#include <cstdint>
#include <memory>

#include "xq/logic/XQProcess.h"

/// A process with the private object code read from the object list (kept
/// until the script array is built). Destroying the entry frees the code and
/// deletes the process's logic object.
struct XQRunListEntry {
  XQRunListEntry() = default;
  XQRunListEntry(const XQRunListEntry&) = delete;
  XQRunListEntry& operator=(const XQRunListEntry&) = delete;

  /// Takes a copy of the object code (none for size 0).
  void SetObjCode(const unsigned char* code, std::uint32_t size);

  XQProcess process;
  std::unique_ptr<unsigned char[]> objCode;
  std::uint32_t objCodeSize = 0;
};
