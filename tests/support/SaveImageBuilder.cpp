/*
 * Keeps a saved-game image as a list of chunks and converts between that list and bytes. `Build`
 * links the chunks: the field at 28 of the file header and of each chunk header holds the offset
 * of the next chunk, and zero ends the chain that `Parse` follows. Sizes and offsets are worked
 * out anew from the chunks' vectors at each build, so bytes changed through `Data` or `Strings`
 * still give a consistent image.
 */
#include "tests/support/SaveImageBuilder.h"

#include <algorithm>
#include <cstring>

SaveImageBuilder& SaveImageBuilder::Add(const std::string& ident, const std::vector<std::uint8_t>& data,
                                        const std::vector<std::uint8_t>& strings, std::uint32_t instance,
                                        std::uint32_t version, std::uint32_t number) {
  // Explicit numbers don't move the count: after one chunk numbered 9, the next default is 2.
  if (number == 0) number = static_cast<std::uint32_t>(m_chunks.size() + 1);
  m_chunks.push_back({ident, data, strings, instance, version, number});
  return *this;
}

// Repeats the rounding of `Build`: 5 data bytes and 3 string bytes in the first chunk end at 72,
// so the second starts at 80. With `i` equal to the chunk count the result is the image's size; a
// larger `i` would read past the list.
std::uint32_t SaveImageBuilder::ChunkOffset(std::size_t i) const {
  std::uint32_t offset = 32;
  for (std::size_t k = 0; k < i; ++k) {
    const std::size_t end = offset + 32 + m_chunks[k].data.size() + m_chunks[k].strings.size();
    offset = static_cast<std::uint32_t>((end + 15) / 16 * 16);
  }
  return offset;
}

std::vector<std::uint8_t> SaveImageBuilder::Build() const {
  std::vector<std::uint8_t> image(32, 0);
  std::memcpy(image.data(), "ZOR_SAVE", 8);
  PutU32(image, 16, m_headerValue);
  // Zero stands for the file header, whose link also lies at 28, so the first chunk needs no
  // special case.
  std::size_t previous = 0;
  for (const Chunk& chunk : m_chunks) {
    const auto offset = static_cast<std::uint32_t>(image.size());
    PutU32(image, previous + 28, offset);
    image.resize(offset + 32, 0);
    // Longer identifiers are cut to 8 bytes; shorter ones keep the zero bytes of the resize.
    std::memcpy(image.data() + offset, chunk.ident.data(), std::min<std::size_t>(8, chunk.ident.size()));
    PutU32(image, offset + 8, chunk.instance);
    PutU32(image, offset + 12, chunk.number);
    PutU32(image, offset + 16, chunk.version);
    PutU32(image, offset + 20, static_cast<std::uint32_t>(chunk.data.size()));
    PutU32(image, offset + 24, static_cast<std::uint32_t>(chunk.strings.size()));
    image.insert(image.end(), chunk.data.begin(), chunk.data.end());
    image.insert(image.end(), chunk.strings.begin(), chunk.strings.end());
    // The sizes stored above leave this padding out.
    image.resize((image.size() + 15) / 16 * 16, '*');
    previous = offset;
  }
  return image;
}

void SaveImageBuilder::PutU32(std::vector<std::uint8_t>& image, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t SaveImageBuilder::GetU32(const std::vector<std::uint8_t>& image, std::size_t offset) {
  std::uint32_t value = 0;
  // Without the cast the byte would be shifted as a signed int, and 24 places could reach the sign
  // bit.
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(image[offset + i]) << (8 * i);
  return value;
}

std::vector<std::uint8_t> SaveImageBuilder::U32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Follows links and sizes as read, so the image must be well formed.
SaveImageBuilder SaveImageBuilder::Parse(const std::vector<std::uint8_t>& image) {
  SaveImageBuilder builder(GetU32(image, 16));
  for (std::uint32_t offset = GetU32(image, 28); offset != 0; offset = GetU32(image, offset + 28)) {
    const std::uint32_t dataSize = GetU32(image, offset + 20);
    const std::uint32_t textSize = GetU32(image, offset + 24);
    const auto data = image.begin() + offset + 32;
    builder.m_chunks.push_back({std::string(reinterpret_cast<const char*>(image.data() + offset), 8),
                                std::vector<std::uint8_t>(data, data + dataSize),
                                std::vector<std::uint8_t>(data + dataSize, data + dataSize + textSize),
                                GetU32(image, offset + 8), GetU32(image, offset + 16),
                                GetU32(image, offset + 12)});
  }
  return builder;
}

// The pointer leads into `m_chunks`; adding or removing chunks can invalidate it.
SaveImageBuilder::Chunk* SaveImageBuilder::FindChunk(const std::string& ident, std::uint32_t instance) {
  for (Chunk& chunk : m_chunks) {
    if (chunk.ident == ident && chunk.instance == instance) return &chunk;
  }
  return nullptr;
}

std::vector<std::uint8_t>* SaveImageBuilder::Data(const std::string& ident, std::uint32_t instance) {
  Chunk* chunk = FindChunk(ident, instance);
  return chunk ? &chunk->data : nullptr;
}

std::vector<std::uint8_t>* SaveImageBuilder::Strings(const std::string& ident, std::uint32_t instance) {
  Chunk* chunk = FindChunk(ident, instance);
  return chunk ? &chunk->strings : nullptr;
}

SaveImageBuilder& SaveImageBuilder::Remove(const std::string& ident, std::uint32_t instance) {
  std::erase_if(m_chunks,
                [&](const Chunk& chunk) { return chunk.ident == ident && chunk.instance == instance; });
  return *this;
}

std::vector<std::string> SaveImageBuilder::Idents() const {
  std::vector<std::string> idents;
  for (const Chunk& chunk : m_chunks) idents.push_back(chunk.ident);
  return idents;
}
