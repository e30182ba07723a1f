/*
 * Passes an object through an item list into a save chunk and back, and opens the stored bytes for
 * checks. The number Save returns is the key by which Load, Chunk and Data find the chunk again in
 * an image. U32At and FloatAt then decode fields from the bytes that Data copied out.
 */
#include "tests/support/SavedRecords.h"

#include <bit>

#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace savedrecords {

std::uint32_t Save(XQSaveGame& save, XQSaveItems& items, void* object, const char* ident,
                   std::uint32_t instance) {
  XQSaveGameChunkWriter writer(ident, instance);
  items.WriteToChunk(object, XQSaveItemsWriteContext{&save, &writer});
  // The items must be in the writer before it is added, as the chunk is taken from what the writer
  // holds.
  return save.AddChunk(writer);
}

int Load(const XQSaveGameImage& image, XQSaveItems& items, void* object, const char* ident,
         std::uint32_t number, std::uint32_t instance) {
  const XQSaveGameChunkHeader* chunk =
      image.FindChunk(nullptr, XQSaveGameChunkId(ident, instance, 0), number);
  // A failed search is not caught here; the null chunk goes on to the list, whose result reports
  // it.
  return items.ReadFromChunk(object, XQSaveItemsReadContext{&image, chunk, 0});
}

const XQSaveGameChunkHeader* Chunk(const XQSaveGameImage& image, std::uint32_t number) {
  return image.FindChunkByNumber(number);
}

Bytes Data(const XQSaveGameImage& image, std::uint32_t number) {
  const XQSaveGameChunkHeader* chunk = image.FindChunkByNumber(number);
  if (!chunk) return {};
  return Bytes(chunk->GetData(), chunk->GetData() + chunk->GetDataSize());
}

std::vector<std::string> Idents(const XQSaveGameImage& image) {
  std::vector<std::string> idents;
  // Numbering starts at 1, and the first number without a chunk ends the walk, so chunks after a
  // gap would not be listed.
  for (std::uint32_t n = 1;; ++n) {
    const XQSaveGameChunkHeader* chunk = image.FindChunkByNumber(n);
    if (!chunk) break;
    // The explicit length takes eight characters whether or not a terminator follows, so a shorter
    // identifier keeps its padding.
    idents.emplace_back(chunk->GetIdent(), 8);
  }
  return idents;
}

XQMatrix4s Numbered(float base) {
  XQMatrix4s m;
  m.right = XQVector3(base + 0, base + 1, base + 2);
  m.rightw = base + 3;
  m.up = XQVector3(base + 4, base + 5, base + 6);
  m.upw = base + 7;
  m.at = XQVector3(base + 8, base + 9, base + 10);
  m.atw = base + 11;
  m.pos = XQVector3(base + 12, base + 13, base + 14);
  m.posw = base + 15;
  return m;
}

// Reads little-endian on any host: bytes 01 02 00 00 give 513. Throws std::out_of_range when fewer
// than four bytes remain at the offset.
std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes.at(offset)) |
         static_cast<std::uint32_t>(bytes.at(offset + 1)) << 8 |
         static_cast<std::uint32_t>(bytes.at(offset + 2)) << 16 |
         static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

float FloatAt(const Bytes& bytes, std::size_t offset) {
  return std::bit_cast<float>(U32At(bytes, offset));
}

}  // namespace savedrecords
