#pragma once
// A read-only file inside a pack.

#include <memory>

#include "engine/core/QyFile.h"
#include "engine/core/QyPackFile.h"

/// A read-only `QyFile` on one entry of a pack, made by `QyPackFile::OpenFile`.
/// Positions are relative to the start of the packed file. Each read seeks
/// and reads the pack's shared file under the pack's lock. Deleting it lowers
/// the pack's open count.
///
/// `GetChar` reads ahead: it fills a small buffer (up to 4 KiB, made on first
/// use) from the pack, under the pack's lock, and hands out its bytes until
/// the position leaves it, so text readers do not take the lock and read the
/// pack once per character. The buffer only ever holds the entry's bytes at
/// their positions, so nothing observable changes; `Seek` drops it and
/// `UngetChar` steps back inside it.
class QyPackedFile : public QyFile {
 public:
  ~QyPackedFile() override;
  QyPackedFile(const QyPackedFile&) = delete;
  QyPackedFile& operator=(const QyPackedFile&) = delete;

  uint32_t Tell() override;
  /// Positions below the size only; false (position unchanged) otherwise.
  bool Seek(uint32_t position) override;
  /// Reads up to the end of the packed file; at the end true with 0 bytes.
  bool Read(uint32_t count, void* buffer, uint32_t* countRead) override;
  /// Always false; nothing is written.
  bool Write(uint32_t count, const void* buffer, uint32_t* countWritten) override;
  /// The entry's size, but no more than the pack holds behind the entry's
  /// offset: a damaged entry declaring more reads short, and its size says so.
  uint32_t GetSize() override;
  /// Always -1; nothing is written.
  int VPrintf(const char* format, va_list args) override;
  int GetChar() override;
  /// One byte back; nothing at position 0.
  void UngetChar() override;
  /// The handle of the pack's file.
  platform::FileHandle GetHandle() override;
  QyPackedFile* AsPackedFile() override { return this; }

  /// The pack this file lies in.
  QyPackFile* GetPack() const { return m_pack; }

 private:
  friend class QyPackFile;
  QyPackedFile(QyPackFile* pack, const QyPackFile::Entry* entry) : m_pack(pack), m_entry(entry) {}

  // Bytes read ahead for `GetChar`.
  static constexpr uint32_t kReadAheadSize = 4096;

  QyPackFile* m_pack;
  uint32_t m_position = 0;
  const QyPackFile::Entry* m_entry;
  // The entry's bytes from m_readAheadStart on, m_readAheadCount of them.
  std::unique_ptr<unsigned char[]> m_readAhead;
  uint32_t m_readAheadStart = 0;
  uint32_t m_readAheadCount = 0;
};
