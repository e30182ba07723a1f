#pragma once
// Counts every allocation of a benchmark program, so that a benchmark can show
// that its steady state allocates nothing. It defines the program's
// replacement allocation functions, which may not be inline: include it from
// the program's one source file only.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

/// Allocations through the global `operator new` since the program started.
inline std::atomic<std::uint64_t> g_allocations{0};

// The replacements pair malloc with free themselves; GCC cannot see that
// through the inlined operators and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}
// The array forms too: with every form defined here, a program that also
// links the test support library never pulls that library's own
// replacements in (two definitions of the plain forms would not link).
void* operator new[](std::size_t size) {
  return ::operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
  std::free(memory);
}
#pragma GCC diagnostic pop
