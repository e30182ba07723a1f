#pragma once
// Reading memory of the own process that may not be mapped, without faulting.

#include <cstddef>
#include <cstdint>

namespace platform {

/// Copies bytes from any address of the process: unmapped or unreadable
/// memory gives a failed read instead of a fault. Used to walk a crashed
/// thread's stack. Signal-safe, any thread.
class SafeMemory {
 public:
  /// Prepares the fallback used where the kernel refuses process memory
  /// reads (a pipe). Not signal-safe; call once before a crash may happen.
  static void Prepare();

  /// Copies `size` bytes at `address` into `out`; false, with `out`
  /// undefined, when not all of them can be read.
  static bool Read(std::uint64_t address, void* out, std::size_t size);
};

}  // namespace platform
