#pragma once
// A file on disk.

#include "engine/core/QyFile.h"
#include "platform/PlatformFile.h"

/// A `QyFile` on an open disk file, which it owns and closes when deleted.
class QyPcDiskFile : public QyFile {
 public:
  /// Takes the open file.
  explicit QyPcDiskFile(platform::PlatformFile file);
  ~QyPcDiskFile() override;

  /// The position (low 32 bits), or 0xFFFFFFFF on failure.
  uint32_t Tell() override;
  bool Seek(uint32_t position) override;
  /// One read; true with the count read (short only at the end of the file).
  bool Read(uint32_t count, void* buffer, uint32_t* countRead) override;
  bool Write(uint32_t count, const void* buffer, uint32_t* countWritten) override;
  /// Low 32 bits of the file's size.
  uint32_t GetSize() override;
  /// Formats into a 512-byte buffer of the calling thread; a longer text goes
  /// through a heap buffer of 1024, 1536, 2304, ... bytes. Characters written, or -1.
  int VPrintf(const char* format, va_list args) override;
  int GetChar() override;
  /// One byte back (nothing at position 0).
  void UngetChar() override;
  platform::FileHandle GetHandle() override;

  /// Reads up to `count` bytes at an absolute offset without moving the
  /// position (one system call); true with the count read, false on an error.
  bool ReadAt(uint64_t offset, uint32_t count, void* buffer, uint32_t* countRead);

 private:
  platform::PlatformFile m_file;
};
