/*
 * Gathers chunk descriptions and writes them as one package image: a root block holding headers,
 * texts and arrays, then the resource blocks. Links inside the root go through fix-up entries,
 * while a resource is named by its plain offset in the image, so it can be placed only once the
 * root is finished and its size is known. Chunks are addressed throughout by the index that `Add`
 * returns, and the offset getters are filled by `Build`.
 */
#include "tests/support/DataPackageBuilder.h"

#include "engine/core/QyClassId.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

constexpr std::uint32_t kBlockTag = 8;
constexpr std::uint32_t kBlockInstanceSize = 20;
// Counts from the start of an array field, not of the block: the definitions' step lies at 264 + 8
// = 272.
constexpr std::uint32_t kArrayGrowthStep = 8;
constexpr std::uint32_t kHeaderSize = 88;
constexpr std::uint32_t kHeaderSecondName = 40;
constexpr std::uint32_t kHeaderBaseFlags = 56;
constexpr std::uint32_t kHeaderSecondFlags = 60;
constexpr std::uint32_t kStoredName = 40;

}  // namespace

DataPackageBuilder::Chunk DataPackageBuilder::Header(std::uint32_t tag, const std::string& name,
                                                     std::int32_t parentIndex) {
  Chunk chunk;
  chunk.tag = tag;
  chunk.name = name;
  chunk.parentIndex = parentIndex;
  return chunk;
}

DataPackageBuilder& DataPackageBuilder::Version(std::uint32_t version) {
  m_uiVersion = version;
  return *this;
}

DataPackageBuilder& DataPackageBuilder::StoredName(const std::string& name) {
  m_strStoredName = name;
  return *this;
}

DataPackageBuilder& DataPackageBuilder::LoadFlags(std::uint32_t flags) {
  m_uiLoadFlags = flags;
  return *this;
}

DataPackageBuilder& DataPackageBuilder::HeaderCount(std::uint32_t count) {
  m_uiHeaderCount = count;
  return *this;
}

// Stores a copy, so later changes to the caller's chunk have no effect. The index also serves as
// `parentIndex` for chunks below it.
std::uint32_t DataPackageBuilder::Add(const Chunk& chunk) {
  m_aChunks.push_back(chunk);
  return static_cast<std::uint32_t>(m_aChunks.size() - 1);
}

std::vector<std::uint8_t> DataPackageBuilder::Build() {
  StoredBlockWriter root;
  root.U32(kBlockTag, QyMakeTag('Q', 'M', 'D', 'F'));
  root.U32(kBlockInstanceSize, kRootSize);
  root.U32(kRootSize - 4, 0);  // the block reaches the end of the root's fields
  root.U32(kRootVersion, m_uiVersion);
  // A count that was set wins even if it disagrees with the chunks; the chain of headers still
  // covers them all.
  root.U32(kRootHeaderCount, m_uiHeaderCount.value_or(static_cast<std::uint32_t>(m_aChunks.size())));
  root.U32(kRootLoadFlags, m_uiLoadFlags);
  root.U32(kRootDefinitions + kArrayGrowthStep, 16);
  root.U32(kRootInstances + kArrayGrowthStep, 16);

  // Headers one after the other, each chained to the next.
  m_aHeaderOffsets.clear();
  for (const Chunk& chunk : m_aChunks) {
    // At least the common head is laid out, so the writes below fit, but the stored size stays as
    // given: 40 takes 88 bytes and still says 40. With a size of 100 there is room for 12 field
    // bytes, and further ones are dropped.
    const std::uint32_t size = chunk.instanceSize > kHeaderSize ? chunk.instanceSize : kHeaderSize;
    std::vector<std::uint8_t> bytes(size, 0);
    for (std::size_t i = 0; i < chunk.fields.size() && kHeaderSize + i < bytes.size(); ++i) {
      bytes[kHeaderSize + i] = chunk.fields[i];
    }
    const std::uint32_t at = root.AppendBytes(bytes);
    m_aHeaderOffsets.push_back(at);
    root.U32(at + kHeaderTag, chunk.tag);
    root.U32(at + kHeaderInstanceSize, chunk.instanceSize);
    // No parent, -1, is stored as 0xFFFFFFFF.
    root.U32(at + kHeaderParentIndex, static_cast<std::uint32_t>(chunk.parentIndex));
    root.U32(at + kHeaderBaseFlags, chunk.baseFlags);
    root.U32(at + kHeaderSecondFlags, chunk.secondFlags);
  }
  if (!m_aHeaderOffsets.empty()) root.Fixup(kRootFirstHeader, m_aHeaderOffsets.front());
  // Three headers give the links 0 to 1 and 1 to 2; the last next slot gets no entry. Comparing i
  // + 1 keeps the bound from wrapping when there are no chunks.
  for (std::size_t i = 0; i + 1 < m_aHeaderOffsets.size(); ++i) {
    root.Fixup(m_aHeaderOffsets[i] + kHeaderNext, m_aHeaderOffsets[i + 1]);
  }
  // Texts after the headers.
  if (m_strStoredName) root.Fixup(kStoredName, root.AppendText(*m_strStoredName));
  for (std::size_t i = 0; i < m_aChunks.size(); ++i) {
    if (m_aChunks[i].name) root.Fixup(m_aHeaderOffsets[i] + kHeaderName, root.AppendText(*m_aChunks[i].name));
    if (m_aChunks[i].secondName) {
      root.Fixup(m_aHeaderOffsets[i] + kHeaderSecondName, root.AppendText(*m_aChunks[i].secondName));
    }
  }
  // Arrays of the headers' own pointer slots, then the texts they name.
  m_aArrayOffsets.assign(m_aChunks.size(), {});
  for (std::size_t i = 0; i < m_aChunks.size(); ++i) {
    for (const Chunk::Array& array : m_aChunks[i].arrays) {
      const std::uint32_t at = root.AppendBytes(array.bytes);
      m_aArrayOffsets[i].push_back(at);
      // An unrelated array is still stored and recorded, and its texts keep their entries; only
      // the header's slot goes without one.
      if (array.related) root.Fixup(m_aHeaderOffsets[i] + array.slot, at);
      for (const auto& [offset, text] : array.texts) root.Fixup(at + offset, root.AppendText(text));
    }
  }
  // Taken before `Finish`, once everything else has been appended, as the place where the table
  // starts.
  m_uiFixupTable = root.Size();
  std::vector<std::uint8_t> image = root.Finish();
  // Includes the fix-up table, so the first resource block begins exactly here.
  m_uiRootSize = static_cast<std::uint32_t>(image.size());
  m_uiFixupCount = GetU32(image, kRootFixupCount);

  // Resource blocks after the root, each named by its header's data offset.
  m_aResourceOffsets.assign(m_aChunks.size(), 0);
  for (std::size_t i = 0; i < m_aChunks.size(); ++i) {
    if (m_aChunks[i].resource.empty()) continue;
    const auto at = static_cast<std::uint32_t>(image.size());
    m_aResourceOffsets[i] = at;
    // Written directly into the finished image, as the target lies outside the root block.
    PutU32(image, m_aHeaderOffsets[i] + kHeaderDataOffset, at);
    image.insert(image.end(), m_aChunks[i].resource.begin(), m_aChunks[i].resource.end());
  }
  return image;
}

std::vector<std::uint8_t> DataPackageBuilder::ResourceBlock(std::uint32_t tag, std::uint32_t instanceSize,
                                                            const std::vector<std::uint8_t>& fields,
                                                            const std::optional<std::string>& name) {
  StoredBlockWriter block;
  block.U32(kBlockTag, tag);
  block.U32(kBlockInstanceSize, instanceSize);
  // Below 84 the last word would fall inside the 80 bytes of the node base and overwrite part of
  // it.
  if (instanceSize >= 84) block.U32(instanceSize - 4, 0);
  // The fields after the node base, a word at a time (zero-padded).
  for (std::size_t i = 0; i < fields.size(); i += 4) {
    // Five bytes make two words: the first four at 80, the fifth at 84 with three zero bytes.
    // Fields longer than the instance size are not cut off.
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4 && i + k < fields.size(); ++k)
      word |= static_cast<std::uint32_t>(fields[i + k]) << (8 * k);
    block.U32(static_cast<std::uint32_t>(80 + i), word);
  }
  if (name) block.Fixup(kStoredName, block.AppendText(*name));
  return block.Finish();
}

// Each byte is widened before its shift, so a high byte of 0x80 or more does not run into the sign
// of an int. `at` throws when the word passes the end.
std::uint32_t DataPackageBuilder::GetU32(const std::vector<std::uint8_t>& image, std::size_t offset) {
  return static_cast<std::uint32_t>(image.at(offset)) |
         (static_cast<std::uint32_t>(image.at(offset + 1)) << 8) |
         (static_cast<std::uint32_t>(image.at(offset + 2)) << 16) |
         (static_cast<std::uint32_t>(image.at(offset + 3)) << 24);
}

void DataPackageBuilder::PutU32(std::vector<std::uint8_t>& image, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) image.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}
