#pragma once
// A file wrapper that converts line ends.

#include "engine/core/QyFile.h"

/// Wraps another file (owned, deleted with this one) and converts line ends:
/// reading turns every line end (CR, LF, CR LF or LF CR) into one line feed;
/// writing turns every line feed into the style's line end. A text file cannot
/// be positioned. Style 0 writes CR LF, style 1 LF alone, style 2 CR alone.
class QyTextFile : public QyFile {
 public:
  /// Takes ownership of `file` (not null). An unknown style is taken as 0.
  QyTextFile(QyFile* file, int style);
  ~QyTextFile() override;
  QyTextFile(const QyTextFile&) = delete;
  QyTextFile& operator=(const QyTextFile&) = delete;

  /// Always 0.
  uint32_t Tell() override;
  /// Always false.
  bool Seek(uint32_t position) override;
  /// Reads `count` raw bytes one by one, storing each line end as one line
  /// feed; reports the number of bytes stored. False as soon as a byte cannot
  /// be read (the bytes stored so far are reported).
  bool Read(uint32_t count, void* buffer, uint32_t* countRead) override;
  /// Writes `count` bytes, each line feed as the style's line end; reports the
  /// number of the caller's bytes consumed. False when a byte cannot be written.
  bool Write(uint32_t count, const void* buffer, uint32_t* countWritten) override;
  /// The wrapped file's raw size.
  uint32_t GetSize() override;
  /// The wrapped file's formatted write, without conversion.
  int VPrintf(const char* format, va_list args) override;
  /// The next byte; a line end comes back as its first byte (a CR LF or LF CR
  /// pair is consumed whole).
  int GetChar() override;
  /// One raw byte back in the wrapped file.
  void UngetChar() override;
  platform::FileHandle GetHandle() override;
  /// The result of `Read` alone.
  bool ReadExact(uint32_t count, void* buffer) override;
  /// The result of `Write` alone.
  bool WriteExact(uint32_t count, const void* buffer) override;

 private:
  QyFile* m_file;
  char m_lineEnd[2];
};
