#pragma once
// Collects one chunk of a saved game before it is added to the save.

#include <cstdint>

#include "xq/storage/XQByteBuffer.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/util/XQSaveGameChunkId.h"

/// The data, identity and string table of one chunk being written. Its owner
/// (or a saved-field table) fills the data buffer and adds the texts the data
/// refers to, then hands the writer to `XQSaveGame::AddChunk`, which copies it.
class XQSaveGameChunkWriter {
 public:
  /// The offset that stands for no text.
  static constexpr std::uint32_t kNoString = 0xFFFFFFFF;

  /// A chunk with this identifier (8 characters) and instance, version 0.
  XQSaveGameChunkWriter(const char* ident, std::uint32_t instance);
  XQSaveGameChunkWriter(const XQSaveGameChunkWriter&) = delete;
  XQSaveGameChunkWriter& operator=(const XQSaveGameChunkWriter&) = delete;

  void SetVersion(std::uint32_t version) { m_id.SetVersion(version); }

  /// Appends the text and its terminator to the string table and returns its
  /// offset there; `kNoString` for a null text. Equal texts are stored again.
  std::uint32_t AddString(const char* text);

  /// The chunk's data.
  XQByteBuffer& GetDataBuffer() { return m_data; }
  const XQByteBuffer& GetDataBuffer() const { return m_data; }
  const XQSaveGameChunkId& GetId() const { return m_id; }
  const XQStreamGrowableMemory& GetStringTable() const { return m_strings; }

 private:
  XQByteBuffer m_data;
  XQSaveGameChunkId m_id;
  XQStreamGrowableMemory m_strings;
};
