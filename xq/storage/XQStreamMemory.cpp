/*
 * Reads a caller's block by copying from the read position and advancing it. Read and Seek both
 * keep that position within 0..size, and the bytes left are computed from it by plain subtraction.
 */
#include "xq/storage/XQStreamMemory.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

XQStreamMemory::XQStreamMemory(const void* ptrMemory, std::uint32_t size)
    : m_readOnly(static_cast<const unsigned char*>(ptrMemory)), m_size(size), m_writtenSize(size) {
  XQ_ASSERT(ptrMemory);
}

std::uint32_t XQStreamMemory::Write(const void*, std::uint32_t) {
  XQFatalError(__FILE__, __LINE__,
               "Attempt to write to XQStreamMemory constructed with const pointer illegal");
  // Reached when the fatal reporter returns; the caller then sees that no bytes were written.
  return 0;
}

std::uint32_t XQStreamMemory::Read(void* data, std::uint32_t count) {
  if (!m_readOnly) {
    XQFatalError(__FILE__, __LINE__,
                 "Attempt to read from XQStreamMemory constructed with non-const pointer illegal");
    return 0;
  }
  // Can't wrap, because m_readPos never passes m_size.
  const std::uint32_t available = m_size - m_readPos;
  const std::uint32_t copied = count < available ? count : available;
  if (copied) std::memcpy(data, m_readOnly + m_readPos, copied);
  m_readPos += copied;
  return copied;
}

std::int32_t XQStreamMemory::Seek(std::int32_t offset, std::uint32_t origin) {
  // Signed 64-bit arithmetic lets a target below 0 or beyond 32 bits be compared before it is
  // stored.
  const std::int64_t size = m_writtenSize;
  std::int64_t target;
  switch (origin) {
    case 0:
      target = offset;
      break;
    case 1:
      target = std::int64_t{m_readPos} + offset;
      break;
    case 2:
      // Offsets from the end are zero or negative here: on 10 bytes, -3 gives 7.
      if (offset > 0) return 1;
      target = size + offset;
      break;
    default:
      XQ_ASSERT(false);
      return 1;
  }
  if (target < 0 || target > size) return 1;
  m_readPos = static_cast<std::uint32_t>(target);
  return 0;
}
