/*
 * Builds material and texture chunks field by field at fixed offsets. Values can be stated
 * independently of the data that follows, so a test can describe headers that disagree with their
 * contents. `TextureImage` produces the bytes that `TextureChunk` carries as its resource.
 */
#include "tests/support/MaterialHeaderBuilder.h"

#include "engine/core/QyClassId.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/StoredBlockWriter.h"

DataPackageBuilder::Chunk MaterialChunk(std::uint32_t word0, const QyVector4& mul,
                                        const std::vector<std::pair<std::uint32_t, std::int32_t>>& stages,
                                        std::uint32_t stored) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QMDH"), "Mat|stone");
  chunk.instanceSize = 208;
  std::vector<std::uint8_t>& f = chunk.fields;
  // Offsets count from the start of the whole header, while `fields` begins after its first 88
  // bytes: offset 88 is index 0, and 204 is index 116.
  const auto at = [](std::uint32_t offset) { return offset - 88; };
  PutU32(f, at(88), word0);
  PutU32(f, at(92), 0x841C69);
  PutF32(f, at(96), 0.75f);
  // The low half is 32 and the high half 2048, which is 0.5 in steps of 1/4096.
  PutU32(f, at(100), 32u | (2048u << 16));  // specular power 32, gloss 0.5
  PutF32(f, at(104), mul.x);
  PutF32(f, at(108), mul.y);
  PutF32(f, at(112), mul.z);
  PutF32(f, at(116), mul.w);
  // These are the bits of the float 1.0.
  PutU32(f, at(136), 0x3F800000u);
  // Written as given, not taken from `stages`, so the stated count can differ from the records
  // present.
  PutU32(f, at(184), stored);
  // `PutU32` grows the vector to 116 + 4 = 120 bytes, which with the first 88 makes the instance
  // size of 208.
  PutU32(f, at(204), 0);  // the fields reach the slot's end
  if (!stages.empty()) {
    DataPackageBuilder::Chunk::Array records;
    records.slot = 200;
    for (std::size_t i = 0; i < stages.size(); ++i) {
      // Each record takes 16 bytes: flags at 0, chunk index at 8. An index of -1 is stored as
      // 0xFFFFFFFF.
      PutU32(records.bytes, i * 16, stages[i].first);
      PutU32(records.bytes, i * 16 + 8, static_cast<std::uint32_t>(stages[i].second));
      // Writing the last word pads the record to its full 16 bytes, even at the end of the array.
      PutU32(records.bytes, i * 16 + 12, 0);
    }
    chunk.arrays.push_back(records);
  }
  return chunk;
}

// --- Texture chunks -----------------------------------------------------------------------------

std::vector<std::uint8_t> TextureImage(std::uint16_t width, std::uint16_t height, std::uint16_t levels,
                                       std::uint32_t flags, std::uint32_t pixels, std::uint16_t frames,
                                       std::uint16_t mode) {
  StoredBlockWriter writer;
  writer.U32(8, QyMakeTag("QMTR"));
  writer.U32(20, 192);
  // Width is in the low half, height in the high half: 256 x 128 gives 0x00800100.
  writer.U32(104, width | (static_cast<std::uint32_t>(height) << 16));
  writer.U32(108, static_cast<std::uint32_t>(levels) << 16);
  writer.U32(112, flags);
  writer.U32(148, 0x1C528);
  writer.U32(168, frames | (static_cast<std::uint32_t>(mode) << 16));
  // Fills the block up to 192 bytes before pixel data is appended behind it.
  writer.U32(188, 0);  // the block reaches the class's size
  if (pixels != 0) {
    std::vector<std::uint8_t> bytes(pixels);
    // The pattern wraps at a byte: i = 37 gives 259, stored as 3.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    writer.Fixup(96, writer.AppendBytes(bytes));
  }
  return writer.Finish();
}

DataPackageBuilder::Chunk TextureChunk(const std::string& name, const std::optional<std::string>& secondName,
                                       std::vector<std::uint8_t> image) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QMTH"), name);
  chunk.secondName = secondName;
  chunk.resource = std::move(image);
  return chunk;
}
