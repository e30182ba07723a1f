#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

// Open scopes and allocations counted on this thread. Plain zero-initialised
// words: they need no construction, so the allocation functions may use them
// at any time in a thread's life.
thread_local std::uint32_t t_uiOpenScopes = 0;
thread_local std::uint64_t t_uCount = 0;

void* Allocate(std::size_t size) {
  if (t_uiOpenScopes != 0) ++t_uCount;
  if (size == 0) size = 1;
  for (;;) {
    if (void* block = std::malloc(size)) return block;  // NOLINT(cppcoreguidelines-no-malloc)
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateNoThrow(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Deallocate(void* block) noexcept {
  std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
}

}  // namespace

AllocationCountScope::AllocationCountScope() : m_uStart(t_uCount) {
  ++t_uiOpenScopes;
}

AllocationCountScope::~AllocationCountScope() {
  --t_uiOpenScopes;
}

std::uint64_t AllocationCountScope::Count() const {
  return t_uCount - m_uStart;
}

// The replaced global allocation functions (the over-aligned forms keep the
// library's own, which pair with each other).
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  return AllocateNoThrow(size);
}
void operator delete(void* block) noexcept {
  Deallocate(block);
}
void operator delete[](void* block) noexcept {
  Deallocate(block);
}
void operator delete(void* block, std::size_t /*size*/) noexcept {
  Deallocate(block);
}
void operator delete[](void* block, std::size_t /*size*/) noexcept {
  Deallocate(block);
}
void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept {
  Deallocate(block);
}
void operator delete[](void* block, const std::nothrow_t& /*tag*/) noexcept {
  Deallocate(block);
}
