/*
 * Forwards to malloc and free, turning a zero-byte request into one byte.
 */
#include "engine/common/QyMemory.h"

#include <cstdlib>

void* QyMalloc(std::size_t size, uint32_t /*flags*/) {
  return std::malloc(size != 0 ? size : 1);
}

void QyFree(void* p) {
  std::free(p);
}

void QyMemTag(int /*kind*/, const char* /*sourceFile*/, int /*line*/) {}
