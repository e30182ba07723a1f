#pragma once
// The engine's thin allocation functions. Every engine allocation that does
// not use the language's own allocator goes through these three.

#include <cstddef>
#include <cstdint>

/// Memory of at least `size` bytes from the platform allocator (a request of
/// 0 bytes still gives a distinct block). The flags are accepted and ignored.
/// Returns null only when the platform allocator fails. Free with `QyFree`.
void* QyMalloc(std::size_t size, uint32_t flags = 0);

/// Returns memory obtained from `QyMalloc`; null is ignored.
void QyFree(void* p);

/// Allocation bookkeeping hook, called with a kind, the source file and line
/// before an allocation (the string code passes kind 1). It does nothing.
void QyMemTag(int kind, const char* sourceFile, int line);
