#pragma once
// A write-only stream into a heap buffer that grows as needed.

#include <cstdint>

#include "xq/storage/XQSeekableStream.h"

/// Collects written bytes in an owned buffer. The capacity starts at 256 bytes
/// on the first write and grows by half (or to exactly what a write needs).
/// Reading is a fatal error.
class XQStreamGrowableMemory : public XQSeekableStream {
 public:
  XQStreamGrowableMemory() = default;
  XQStreamGrowableMemory(const XQStreamGrowableMemory&) = delete;
  XQStreamGrowableMemory& operator=(const XQStreamGrowableMemory&) = delete;
  ~XQStreamGrowableMemory() override;

  /// Copies the bytes to the position, growing the buffer (new bytes are zero);
  /// the size becomes the highest position written. Returns `count`.
  std::uint32_t Write(const void* data, std::uint32_t count) override;

  /// Fatal: "XQStreamGrowableMemory::Read: can't Read from a XQStreamGrowableMemory"; returns 0.
  std::uint32_t Read(void* data, std::uint32_t count) override;

  /// Moves the position: origin 0 to `offset`, origin 1 by `offset`, origin 2 to
  /// size - `offset` (counting back from the end). Returns 0, or 1 when the
  /// target is outside 0..size (the position stays). Another origin fails the
  /// assertion "false" and returns 1.
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override;

  /// The highest position written.
  std::uint32_t GetSize() override { return m_size; }
  std::uint32_t GetSize() const { return m_size; }
  std::uint32_t GetPos() override { return m_position; }

  /// The start of the buffer; null before the first write.
  const unsigned char* GetBuffer() const { return m_buffer; }
  /// The bytes allocated.
  std::uint32_t GetCapacity() const { return m_capacity; }

 private:
  unsigned char* m_buffer = nullptr;
  std::uint32_t m_capacity = 0;
  std::uint32_t m_size = 0;
  std::uint32_t m_position = 0;
};
