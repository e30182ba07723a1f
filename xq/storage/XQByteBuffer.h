#pragma once
// A plain owned heap block: the data of a save-game chunk.

#include <cstdint>

class XQStreamGrowableMemory;

/// An owned block of bytes from the C heap, with its size. Empty: null and 0.
class XQByteBuffer {
 public:
  XQByteBuffer() = default;
  XQByteBuffer(const XQByteBuffer& other);
  /// Copies the other buffer's bytes; nothing happens on self-assignment.
  XQByteBuffer& operator=(const XQByteBuffer& other);
  ~XQByteBuffer();

  /// Replaces the block by `size` new bytes (none when `size` is 0), copied from
  /// `data` when it is not null (else left unset; `data` may lie in the old
  /// block). Returns the block.
  unsigned char* Assign(const void* data, std::uint32_t size);

  /// `Assign` with the stream's buffer and size.
  unsigned char* AssignFromStream(const XQStreamGrowableMemory& stream);

  /// Sets null and 0 without freeing: only for a buffer that holds nothing yet.
  void Clear();
  /// Frees the block; null and 0.
  void Free();

  unsigned char* GetData() const { return m_data; }
  std::uint32_t GetSize() const { return m_size; }

 private:
  unsigned char* m_data = nullptr;
  std::uint32_t m_size = 0;
};
