#pragma once
// The engine's one interface for reading and writing files.

#include <cstdarg>
#include <cstdint>

#include "engine/core/QyDummyBaseClass.h"
#include "platform/posix/PlatformFile.h"

class QyPackedFile;

/// A file opened by the file manager: on disk (`QyPcDiskFile`), inside a pack
/// (`QyPackedFile`) or wrapped for line-end conversion (`QyTextFile`).
/// Positions and sizes are unsigned 32-bit byte counts. Whoever receives a
/// file owns it and deletes it, which closes it. One thread at a time.
class QyFile : public QyDummyBaseClass {
 public:
  /// The current position.
  virtual uint32_t Tell() = 0;
  /// Moves to an absolute position; false when that is not possible.
  virtual bool Seek(uint32_t position) = 0;
  /// Reads up to `count` bytes; true on success with the count read reported
  /// through `countRead` (which may be null).
  virtual bool Read(uint32_t count, void* buffer, uint32_t* countRead) = 0;
  /// Writes `count` bytes; true on success with the count written reported
  /// through `countWritten` (which may be null).
  virtual bool Write(uint32_t count, const void* buffer, uint32_t* countWritten) = 0;
  /// The size in bytes.
  virtual uint32_t GetSize() = 0;
  /// Formatted write: the number of characters written, or -1.
  int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  /// Formatted write from an argument list: characters written, or -1.
  virtual int VPrintf(const char* format, va_list args) = 0;
  /// The next byte as 0..255, or -1 when no byte can be read.
  virtual int GetChar() = 0;
  /// Steps back one byte.
  virtual void UngetChar() = 0;
  /// The underlying system handle.
  virtual platform::FileHandle GetHandle() = 0;
  /// The packed file behind this file, or null.
  virtual QyPackedFile* AsPackedFile() { return nullptr; }
  /// True when `Read` succeeded and read exactly `count` bytes.
  virtual bool ReadExact(uint32_t count, void* buffer);
  /// True when `Write` succeeded and wrote exactly `count` bytes.
  virtual bool WriteExact(uint32_t count, const void* buffer);
};
