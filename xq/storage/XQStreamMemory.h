#pragma once
// A read-only stream over a memory block that the caller owns.

#include <cstdint>

#include "xq/storage/XQSeekableStream.h"

/// Reads a block it does not own. Writing is a fatal error.
class XQStreamMemory : public XQSeekableStream {
 public:
  /// A stream over `size` bytes at `ptrMemory`, which must outlive it. Asserts "ptrMemory".
  XQStreamMemory(const void* ptrMemory, std::uint32_t size);

  /// Fatal: "Attempt to write to XQStreamMemory constructed with const pointer illegal"; returns 0.
  std::uint32_t Write(const void* data, std::uint32_t count) override;

  /// Copies min(count, size - read position) bytes and advances; 0 at the end.
  std::uint32_t Read(void* data, std::uint32_t count) override;

  /// Moves the read position: origin 0 to `offset` (0..size), origin 1 by
  /// `offset` (staying in 0..size), origin 2 to size + `offset` (`offset` in
  /// -size..0). Returns 0, or 1 when the target is out of range (the position
  /// stays). Another origin fails the assertion "false".
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override;

  /// The block size.
  std::uint32_t GetSize() override { return m_writtenSize; }
  /// The read position.
  std::uint32_t GetPos() override { return m_readPos; }

  /// The write position (always 0: the block is read-only).
  virtual std::uint32_t GetWritePos() { return m_writePos; }
  /// The read position.
  virtual std::uint32_t GetReadPos() { return m_readPos; }

 private:
  const unsigned char* m_readOnly;
  std::uint32_t m_size;
  std::uint32_t m_writePos = 0;
  std::uint32_t m_readPos = 0;
  std::uint32_t m_writtenSize;
};
