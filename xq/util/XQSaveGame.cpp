/*
 * Gathers copies of finished chunks and writes them as one block of memory with little-endian
 * header numbers. GetTotalSize gives the size the caller must allocate before WriteImage, and no
 * chunk may be added between the two. Each header holds the offset of the next chunk, so a reader
 * can walk the image from the file header.
 */
#include "xq/util/XQSaveGame.h"

#include <cstring>

#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveGameChunkWriter.h"

namespace {

void StoreU32LE(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Rounds up by whole division: 72 with alignment 16 gives 87 / 16 = 5, so 80.
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace

XQSaveGame::XQSaveGame(std::uint32_t headerValue) : m_headerValue(headerValue) {}

std::uint32_t XQSaveGame::AddChunk(const XQSaveGameChunkWriter& writer) {
  auto record = std::make_unique<ChunkRecord>();
  record->id = writer.GetId();
  record->data = writer.GetDataBuffer();
  const XQStreamGrowableMemory& strings = writer.GetStringTable();
  record->strings.Assign(strings.GetBuffer(), strings.GetSize());
  m_chunks.push_back(std::move(record));
  return static_cast<std::uint32_t>(m_chunks.size());
}

std::uint32_t XQSaveGame::GetTotalSize() const {
  // Summed in 64 bits so that an oversized total is noticed below instead of wrapping.
  std::uint64_t total = kHeaderSize;
  for (const auto& chunk : m_chunks) {
    // The file header's 32 bytes are a multiple of 16, so rounding each chunk by itself gives the
    // same ends as WriteImage, which rounds offsets from the image start.
    total += AlignUp(std::uint64_t{kHeaderSize} + chunk->data.GetSize() + chunk->strings.GetSize(),
                     kChunkAlignment);
  }
  // Offsets in the image are 32-bit.
  XQ_ASSERT(total <= UINT32_MAX);
  return static_cast<std::uint32_t>(total);
}

void XQSaveGame::WriteImage(unsigned char* destination) const {
  std::memset(destination, 0, kHeaderSize);
  std::memcpy(destination, kMagic, XQSaveGameChunkId::kIdentLength);
  StoreU32LE(destination + 16, m_headerValue);

  std::uint32_t position = kHeaderSize;
  unsigned char* previous = destination;
  std::uint32_t number = 0;
  for (const auto& chunk : m_chunks) {
    ++number;
    // On the first pass previous is the file header, which thus points to the first chunk at 32.
    StoreU32LE(previous + 28, position);
    unsigned char* header = destination + position;
    std::memcpy(header, chunk->id.GetIdent(), XQSaveGameChunkId::kIdentLength);
    StoreU32LE(header + 8, chunk->id.GetInstance());
    StoreU32LE(header + 12, number);
    StoreU32LE(header + 16, chunk->id.GetVersion());
    StoreU32LE(header + 20, chunk->data.GetSize());
    StoreU32LE(header + 24, chunk->strings.GetSize());
    // Stays 0 in the last chunk and so ends the chain; otherwise the next pass overwrites it.
    StoreU32LE(header + 28, 0);
    unsigned char* out = header + kHeaderSize;
    if (chunk->data.GetSize() > 0) std::memcpy(out, chunk->data.GetData(), chunk->data.GetSize());
    out += chunk->data.GetSize();
    if (chunk->strings.GetSize() > 0) std::memcpy(out, chunk->strings.GetData(), chunk->strings.GetSize());
    out += chunk->strings.GetSize();
    const std::uint32_t used = static_cast<std::uint32_t>(out - destination);
    const auto end = static_cast<std::uint32_t>(AlignUp(used, kChunkAlignment));
    // A first chunk with 5 data and 3 string bytes ends at 72, so 8 padding bytes bring it to 80.
    std::memset(out, kPadding, end - used);
    previous = header;
    position = end;
  }
}
