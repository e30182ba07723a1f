#pragma once
// A buffered stream over a framework file.

#include <cstdint>
#include <memory>

#include "xq/storage/XQSeekableStream.h"

class XQFile;

/// Reads a borrowed `XQFile` through a 65,536-byte buffer, one file call per
/// block. Writing, seeking and the size and position go straight to the file
/// and take no account of the buffer: the position is the file's, behind the
/// last block fetched, and a seek keeps the buffered bytes. Read it from front
/// to back.
class XQStreamFile : public XQSeekableStream {
 public:
  static constexpr std::uint32_t kBufferSize = 65536;

  /// Borrows the file for the stream's lifetime; it neither opens nor closes
  /// nor deletes it. Asserts "ptrFile".
  explicit XQStreamFile(XQFile* ptrFile);

  /// Copies buffered bytes, refilling the buffer from the file as needed;
  /// returns the number copied (fewer at the end of the file).
  std::uint32_t Read(void* data, std::uint32_t count) override;

  std::uint32_t Write(const void* data, std::uint32_t count) override;
  std::int32_t Seek(std::int32_t offset, std::uint32_t origin) override;
  std::uint32_t GetSize() override;
  std::uint32_t GetPos() override;

  virtual void SetPathAndName(const char* pathAndName);
  virtual const char* GetPathAndName();
  virtual bool Exists();
  virtual bool Open(std::uint32_t mode);
  virtual void Close();

 private:
  void Refill();

  XQFile* m_file;
  std::uint32_t m_valid = 0;
  std::uint32_t m_index = 0;
  std::unique_ptr<unsigned char[]> m_buffer;
};
