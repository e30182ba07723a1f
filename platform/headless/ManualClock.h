#pragma once
// A clock that moves only when told to: for tests and headless runs.

#include <atomic>
#include <cstdint>

#include "platform/Clock.h"

namespace platform {

/// A deterministic Clock: it stands still until Advance or Set move it;
/// Sleep advances it by the time slept instead of blocking.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(uint64_t startNanoseconds = 0) : now_(startNanoseconds) {}

  uint64_t NowNanoseconds() const override { return now_.load(); }
  void Sleep(uint32_t milliseconds) override { Advance(uint64_t{milliseconds} * 1000000u); }

  /// Moves the clock forward.
  void Advance(uint64_t nanoseconds) { now_.fetch_add(nanoseconds); }
  /// Sets the time; a value earlier than now is ignored (the clock is monotonic).
  void Set(uint64_t nanoseconds);

 private:
  std::atomic<uint64_t> now_;
};

}  // namespace platform
