#pragma once
// Monotonic time and sleeping.

#include <cstdint>

namespace platform {

/// A monotonic clock. The real one follows the system's steady clock; the
/// headless one moves only when told to (or when someone sleeps or waits on
/// it), so tests are deterministic. Any thread.
class Clock {
 public:
  virtual ~Clock() = default;

  /// Nanoseconds from an arbitrary fixed start; never goes back.
  virtual uint64_t NowNanoseconds() const = 0;

  /// Milliseconds from the same start, wrapping at 2^32 (about 49.7 days).
  uint32_t TickCountMs() const { return static_cast<uint32_t>(NowNanoseconds() / 1000000u); }

  /// Blocks the calling thread for `milliseconds` (0 only yields).
  virtual void Sleep(uint32_t milliseconds) = 0;
};

}  // namespace platform
