#pragma once
// The body of a saved game while it is being written: numbered chunks.

#include <cstdint>
#include <memory>
#include <vector>

#include "xq/storage/XQByteBuffer.h"
#include "xq/util/XQSaveGameChunkId.h"

class XQSaveGameChunkWriter;

/// Collects chunks in the order they are added (numbered from 1) and lays them
/// out as one image (`WriteImage`; see `XQSaveGameImage` for the layout). The
/// owner gives the header value (the game gives 20). One thread at a time.
class XQSaveGame {
 public:
  /// The image's 8-character magic.
  static constexpr char kMagic[] = "ZOR_SAVE";
  /// Size of the file header and of every chunk header.
  static constexpr std::uint32_t kHeaderSize = 32;
  /// Chunks start at multiples of this, counted from the start of the image.
  static constexpr std::uint32_t kChunkAlignment = 16;
  /// The byte that pads a chunk up to the next multiple of 16.
  static constexpr unsigned char kPadding = '*';

  explicit XQSaveGame(std::uint32_t headerValue);
  XQSaveGame(const XQSaveGame&) = delete;
  XQSaveGame& operator=(const XQSaveGame&) = delete;

  /// Copies the writer's identity, data and string table into a new chunk at
  /// the end and returns its number (1 for the first). The writer may go.
  std::uint32_t AddChunk(const XQSaveGameChunkWriter& writer);

  /// 32 plus, for each chunk, 32 + data + strings brought up to a multiple of 16.
  std::uint32_t GetTotalSize() const;

  /// Writes the image into `destination`, which holds `GetTotalSize` bytes.
  void WriteImage(unsigned char* destination) const;

  std::uint32_t GetHeaderValue() const { return m_headerValue; }
  std::uint32_t GetNumChunks() const { return static_cast<std::uint32_t>(m_chunks.size()); }

 private:
  struct ChunkRecord {
    XQSaveGameChunkId id;
    XQByteBuffer data;
    XQByteBuffer strings;
  };

  std::uint32_t m_headerValue;
  std::vector<std::unique_ptr<ChunkRecord>> m_chunks;
};
