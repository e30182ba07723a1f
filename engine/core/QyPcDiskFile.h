#pragma once
// A file on disk.

#include <memory>

#include "engine/core/QyFile.h"
#include "platform/posix/PlatformFile.h"

/// A `QyFile` on an open disk file, which it owns and closes when deleted.
///
/// `GetChar` reads ahead: it fills a small buffer (up to 4 KiB, made on first
/// use) and hands out its bytes, so text readers make one system call per
/// buffer rather than per character. The system's position then runs ahead
/// of the file's; every other operation that uses the position (`Tell`,
/// `Read`, `Write`, `VPrintf`, `GetHandle`) first puts it back, `Seek` drops
/// the buffer and `UngetChar` steps back inside it, so nothing observable
/// changes.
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
  // Bytes read ahead for `GetChar`.
  static constexpr uint32_t kReadAheadSize = 4096;

  // Drops the bytes read ahead, moving the system's position back to the
  // first byte not yet handed out.
  void DropReadAhead();

  platform::PlatformFile m_file;
  // m_readAheadCount bytes read from the file, of which the first
  // m_readAheadIndex have been handed out.
  std::unique_ptr<unsigned char[]> m_readAhead;
  uint32_t m_readAheadIndex = 0;
  uint32_t m_readAheadCount = 0;
};
