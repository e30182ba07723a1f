/*
 * Builds the variadic and exact-count calls on the virtual VPrintf, Read and Write.
 */
#include "engine/core/QyFile.h"

int QyFile::Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = VPrintf(format, args);
  va_end(args);
  return result;
}

bool QyFile::ReadExact(uint32_t count, void* buffer) {
  uint32_t done = 0;
  // A short read, such as 60 of 88 bytes, fails even when Read reports success.
  return Read(count, buffer, &done) && done == count;
}

bool QyFile::WriteExact(uint32_t count, const void* buffer) {
  uint32_t done = 0;
  return Write(count, buffer, &done) && done == count;
}
