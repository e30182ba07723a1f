/*
 * Holds one program-wide generator state, stepped by a linear congruential formula; relaxed
 * ordering is enough because the state publishes no other data.
 */
#include "engine/common/QyRand.h"

#include <atomic>

namespace {
std::atomic<std::uint32_t> g_state{1};
}  // namespace

void QySRand(std::uint32_t seed) {
  g_state.store(seed, std::memory_order_relaxed);
}

std::int32_t QyRand() {
  const std::uint32_t next = g_state.load(std::memory_order_relaxed) * 1103515245u + 12345u;
  g_state.store(next, std::memory_order_relaxed);
  return static_cast<std::int32_t>((next / 65536u) % 32768u);
}
