#pragma once
// The most memory a piece of code made resident, measured by the kernel.

#include <cstdint>

/// Measures how far the process's peak resident size rises above its size at
/// construction. The kernel's peak mark is reset when the scope starts, so
/// what came before does not count. Where the mark cannot be reset (an old
/// kernel, a restricted /proc) `Usable` is false.
class PeakMemoryScope {
 public:
  PeakMemoryScope();
  bool Usable() const { return m_usable; }
  /// Bytes the peak rose above the resident size at the start.
  std::uint64_t GrowthBytes() const;

 private:
  bool m_usable = false;
  std::uint64_t m_startBytes = 0;
};
