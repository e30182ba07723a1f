/*
 * Appends or overwrites at a position inside one owned array, which Write replaces by a larger one
 * when the bytes don't fit. Seek keeps the position within 0..size, so no write can leave a gap
 * behind the written bytes.
 */
#include "xq/storage/XQStreamGrowableMemory.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

XQStreamGrowableMemory::~XQStreamGrowableMemory() {
  delete[] m_buffer;
}

std::uint32_t XQStreamGrowableMemory::Write(const void* data, std::uint32_t count) {
  // Summed in 64 bits: position 16 plus 0xFFFFFFF8 would wrap to 8 in 32 bits and pass for a small
  // write.
  const std::uint64_t needed = std::uint64_t{m_position} + count;
  // Positions and sizes are 32-bit.
  XQ_ASSERT(needed <= 0xFFFFFFFFu);
  // Reached when the fatal reporter returns; nothing has changed yet.
  if (needed > 0xFFFFFFFFu) return 0;
  if (needed > m_capacity) {
    std::uint64_t capacity = m_capacity == 0 ? 256 : std::uint64_t{m_capacity} + m_capacity / 2;
    if (capacity < needed) capacity = needed;
    if (capacity > 0xFFFFFFFFu) capacity = 0xFFFFFFFFu;
    auto* buffer = new unsigned char[capacity];
    // On the first growth m_buffer is null and there is nothing to carry over.
    if (m_size) std::memcpy(buffer, m_buffer, m_size);
    std::memset(buffer + m_size, 0, capacity - m_size);
    delete[] m_buffer;
    m_buffer = buffer;
    m_capacity = static_cast<std::uint32_t>(capacity);
  }
  if (count) std::memcpy(m_buffer + m_position, data, count);
  m_position += count;
  if (m_position > m_size) m_size = m_position;
  return count;
}

std::uint32_t XQStreamGrowableMemory::Read(void*, std::uint32_t) {
  XQFatalError(__FILE__, __LINE__, "XQStreamGrowableMemory::Read: can't Read from a XQStreamGrowableMemory");
  return 0;
}

std::int32_t XQStreamGrowableMemory::Seek(std::int32_t offset, std::uint32_t origin) {
  std::int64_t target;
  switch (origin) {
    case 0:
      // Sets the position, so a writer can go back and fill in a total.
      target = offset;
      break;
    case 1:
      target = std::int64_t{m_position} + offset;
      break;
    case 2:
      // The offset counts backwards: with size 10, offset 4 lands on 6 and offset -1 on 11, which
      // is refused.
      target = std::int64_t{m_size} - offset;
      break;
    default:
      XQ_ASSERT(false);
      return 1;
  }
  if (target < 0 || target > m_size) return 1;
  m_position = static_cast<std::uint32_t>(target);
  return 0;
}
