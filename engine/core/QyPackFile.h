#pragma once
// One registered pack file: a directory of sorted names and the files' bytes.

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/common/QyString.h"

class QyFile;
class QyPackedFile;
class QyPcDiskFile;
class QyPackFileManager;

/// One registered pack. The directory is read once and kept in memory;
/// packed files opened on it share its one open file, whose positioning and
/// reading happen under the pack's lock (reads from several threads are
/// safe). Lookups take no lock: the directory never changes.
///
/// Pack layout (all numbers little-endian u32):
///
///   | offset | size | meaning                                                   |
///   |--------|------|-----------------------------------------------------------|
///   | 0      | 12   | not examined                                              |
///   | 12     | 4    | directory block size: header, directory and names         |
///   | 16     | 4    | entry count                                               |
///   | 20     | 4    | directory offset, from byte 20                            |
///
/// Each entry, 12 bytes: name offset (from the entry itself), file size, data
/// offset (from the start of the pack). Names are zero-terminated and sorted
/// ascending, ignoring the case of 'A'..'Z', other bytes unsigned. The header,
/// the directory and every name lie inside the directory block. Offsets are
/// 32-bit: packs are under 4 GiB.
class QyPackFile {
 public:
  /// One directory entry, resolved: the name points into the directory block.
  struct Entry {
    const char* name;
    uint32_t size;
    uint32_t offset;
    /// Characters of the name before its terminator.
    uint32_t length;
  };

  /// A record with the registration name, no file and no directory.
  explicit QyPackFile(const QyString& name);
  /// Deletes the pack's file.
  ~QyPackFile();
  QyPackFile(const QyPackFile&) = delete;
  QyPackFile& operator=(const QyPackFile&) = delete;

  /// Reads and checks the directory of an open pack. On success the record
  /// owns the file; on failure (a short or unreadable file, a directory block
  /// larger than the file, a directory or a name outside the block, a name
  /// without its terminator) nothing is kept and the file stays with the caller.
  bool ReadDirectory(QyFile* file);
  /// Index of the entry with this name (already in stored form, compared
  /// ignoring case), or -1. A hash lookup; no allocation.
  int FindEntry(const char* name) const;
  /// A new packed file on the named entry, or null. '/' becomes '\', runs of
  /// separators become one; names of 256 characters or more are not found.
  /// The caller owns the result.
  QyPackedFile* OpenFile(const char* name);

  const QyString& GetName() const { return m_name; }
  /// Packed files currently open on this pack.
  uint32_t GetOpenCount() const;
  uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_entries.size()); }
  const Entry& GetEntry(uint32_t index) const { return m_entries[index]; }
  /// The pack's open file (null before `ReadDirectory` succeeded).
  QyFile* GetFile() const { return m_file; }

 private:
  friend class QyPackedFile;
  friend class QyPackFileManager;

  /// Reads from the entry's data at `position` (below the entry's size) under
  /// the lock. A target beyond the end of the pack reads 0 bytes.
  bool ReadEntry(const Entry& entry, uint32_t position, uint32_t count, void* buffer, uint32_t* countRead);
  /// The entry's size as far as the pack holds it: an entry may declare
  /// bytes beyond the end of the pack, which can never be read.
  uint32_t HeldSize(const Entry& entry) const;
  /// A packed file on this pack was closed. A retired pack is deleted at its
  /// last close.
  void CloseOne();
  /// Called when the manager lets go of the pack: deleted now when no packed
  /// file is open on it, otherwise when the last one closes.
  void Retire();

  QyString m_name;
  uint32_t m_openCount = 0;
  bool m_retired = false;
  QyFile* m_file = nullptr;
  QyPcDiskFile* m_diskFile = nullptr;  // the same file when it is on disk: read without a seek
  uint64_t m_fileSize = 0;
  std::vector<uint8_t> m_block;
  std::vector<Entry> m_entries;
  // Open addressing over the case-folded names' hashes, at most half full. A
  // slot holds what a lookup compares, so it reads no entry before a match.
  struct Slot {
    uint32_t tag;         // the hash's upper 32 bits
    uint32_t index;       // entry index + 1; 0 for an empty slot
    uint32_t nameOffset;  // where the name starts in the directory block
    uint32_t length;      // the name's characters
  };
  std::vector<Slot> m_table;
  QyPackFile* m_next = nullptr;
  mutable std::mutex m_lock;
};
