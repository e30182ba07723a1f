/*
 * Raises the time in a retry loop; a failed exchange reloads current, so a later time set
 * meanwhile wins.
 */
#include "platform/headless/ManualClock.h"

namespace platform {

void ManualClock::Set(uint64_t nanoseconds) {
  uint64_t current = now_.load();
  while (nanoseconds > current && !now_.compare_exchange_weak(current, nanoseconds)) {
  }
}

}  // namespace platform
