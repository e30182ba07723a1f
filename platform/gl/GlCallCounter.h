#pragma once
// Counts the GL calls the OpenGL device makes, for the tests and benchmarks
// that check what a draw costs.

#include <cstdint>
#include <memory>

namespace platform {

/// GL calls made and bytes sent into uniform buffers.
struct GlCounts {
  std::uint64_t calls = 0;
  std::uint64_t uniformBytes = 0;
};

/// While it lives, counts (from zero) every GL call the OpenGL device makes
/// and the bytes it sends into uniform buffers. Needs a current context; one
/// counter at a time, main thread only.
class GlCallCounter {
 public:
  GlCallCounter();
  ~GlCallCounter();
  GlCallCounter(const GlCallCounter&) = delete;
  GlCallCounter& operator=(const GlCallCounter&) = delete;

  /// Whether every entry point the device uses could be hooked.
  bool Installed() const;
  GlCounts Counts() const;

 private:
  class Hooks;
  std::unique_ptr<Hooks> m_pHooks;
};

}  // namespace platform
