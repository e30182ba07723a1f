#pragma once
// A saved game's body, read back: chunks found by identifier and number.

#include <cstdint>
#include <memory>
#include <vector>

#include "xq/util/XQSaveGameChunkHeader.h"

class XQByteBuffer;
class XQSaveGame;
class XQSaveGameChunkId;

/// The image of a saved game's body. Every number is 32-bit little-endian.
///
/// File header (32 bytes, shaped like a chunk header):
///
/// | offset | field |
/// |---|---|
/// | 0 | magic "ZOR_SAVE" (8 characters, no terminator) |
/// | 8, 12 | 0 (instance, number) |
/// | 16 | header value (the version field) |
/// | 20, 24 | 0 (sizes) |
/// | 28 | offset of the first chunk header: 32, or 0 without chunks |
///
/// Chunk, at a multiple of 16: identifier (8 characters), instance, number (1,
/// 2, ... in the order added), version, data size D, string-table size S,
/// offset of the next chunk header (0 in the last); then D data bytes, S bytes
/// of zero-terminated texts, and '*' up to the next multiple of 16.
///
/// An image made from bytes (copied, or over a buffer) is checked once: the
/// magic; the first-chunk offset 0 or 32; every header, with its data and
/// string table, inside the image; next offsets increasing and multiples of 16;
/// a non-empty string table ending in a zero byte. An image that fails is
/// refused: `IsValid` is false, it holds no bytes and lookups find nothing.
/// Lookups therefore never leave the image. Not copyable (its headers point
/// back to it). One thread at a time.
class XQSaveGameImage {
 public:
  /// An owned copy of the bytes, checked.
  XQSaveGameImage(const void* data, std::uint32_t size);
  /// The buffer's bytes, shared (the buffer must outlive the image or
  /// `MakeOwnCopy`), checked.
  explicit XQSaveGameImage(const XQByteBuffer& buffer);
  /// The image of the save (`XQSaveGame::WriteImage`), owned.
  explicit XQSaveGameImage(const XQSaveGame& saveGame);
  ~XQSaveGameImage();
  XQSaveGameImage(const XQSaveGameImage&) = delete;
  XQSaveGameImage& operator=(const XQSaveGameImage&) = delete;

  /// False when the bytes were refused.
  bool IsValid() const { return m_valid; }

  /// Replaces shared bytes by an owned copy; nothing when already owned.
  void MakeOwnCopy();

  std::uint32_t GetSize() const { return m_size; }
  const unsigned char* GetData() const { return m_data; }

  /// The first header behind `previous` (from the file header when null) whose
  /// identifier, instance, version and number match: an empty identifier and
  /// zero fields match any. Null when none.
  const XQSaveGameChunkHeader* FindChunk(const XQSaveGameChunkHeader* previous, const XQSaveGameChunkId& id,
                                         std::uint32_t number) const;

  /// The first header with this chunk number; null for 0 or when none.
  const XQSaveGameChunkHeader* FindChunkByNumber(std::uint32_t number) const;

 private:
  // Checks the bytes and lists their headers; false (and no headers) when refused.
  bool Index();
  void Refuse();

  const unsigned char* m_data = nullptr;
  std::uint32_t m_size = 0;
  std::unique_ptr<unsigned char[]> m_owned;
  bool m_valid = false;
  // The headers in the order of the next offsets, the file header first.
  std::vector<XQSaveGameChunkHeader> m_headers;
  // True when header i carries number i (images this program writes): a
  // lookup by number then goes straight to its header.
  bool m_numbersAreIndices = false;
};
