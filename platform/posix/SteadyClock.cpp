/*
 * Reads the monotonic clock as nanoseconds since its own epoch and suspends the calling thread.
 */
#include "platform/posix/SteadyClock.h"

#include <chrono>
#include <thread>

namespace platform {

uint64_t SteadyClock::NowNanoseconds() const {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

void SteadyClock::Sleep(uint32_t milliseconds) {
  // Zero just offers the processor to other threads, with no minimum wait.
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
