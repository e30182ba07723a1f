#pragma once
// The real clock.

#include "platform/Clock.h"

namespace platform {

/// The system's monotonic clock (CLOCK_MONOTONIC through std::chrono::steady_clock).
class SteadyClock final : public Clock {
 public:
  uint64_t NowNanoseconds() const override;
  void Sleep(uint32_t milliseconds) override;
};

}  // namespace platform
