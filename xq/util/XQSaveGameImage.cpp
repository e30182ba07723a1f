/*
 * Turns a saved-game body into a checked list of headers that lookups then search. The
 * constructors differ in where the bytes come from: copied, shared with a buffer, or written by a
 * save. Each runs Index, which walks the next offsets once, and calls Refuse when that fails.
 * FindChunk and FindChunkByNumber read only the list, and go straight to one entry when chunk
 * numbers equal list positions.
 */
#include "xq/util/XQSaveGameImage.h"

#include <cstring>

#include "engine/common/QyByteReader.h"
#include "xq/storage/XQByteBuffer.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkId.h"

namespace {

// Packs the eight characters into an integer with memcpy, so ident needs no alignment. Byte order
// does not matter, because Matches compares the key's bytes in memory, not its value.
std::uint64_t IdentKey(const char* ident) {
  std::uint64_t key = 0;
  std::memcpy(&key, ident, sizeof key);
  return key;
}

bool Matches(const XQSaveGameChunkHeader& header, std::uint64_t identKey, const XQSaveGameChunkId& id,
             std::uint32_t number) {
  return (id.IsIdentEmpty() || std::memcmp(header.GetIdent(), &identKey, sizeof identKey) == 0) &&
         (id.GetInstance() == 0 || id.GetInstance() == header.GetInstance()) &&
         (id.GetVersion() == 0 || id.GetVersion() == header.GetVersion()) &&
         (number == 0 || number == header.GetNumber());
}

}  // namespace

XQSaveGameImage::XQSaveGameImage(const void* data, std::uint32_t size) {
  if (data && size > 0) {
    m_owned = std::make_unique<unsigned char[]>(size);
    std::memcpy(m_owned.get(), data, size);
    m_data = m_owned.get();
    m_size = size;
  }
  if (!Index()) Refuse();
}

XQSaveGameImage::XQSaveGameImage(const XQByteBuffer& buffer)
    : m_data(buffer.GetData()), m_size(buffer.GetSize()) {
  if (!Index()) Refuse();
}

XQSaveGameImage::XQSaveGameImage(const XQSaveGame& saveGame) {
  m_size = saveGame.GetTotalSize();
  m_owned = std::make_unique<unsigned char[]>(m_size);
  saveGame.WriteImage(m_owned.get());
  m_data = m_owned.get();
  const bool indexed = Index();
  XQ_ASSERT(indexed);
  if (!indexed) Refuse();
}

XQSaveGameImage::~XQSaveGameImage() = default;

void XQSaveGameImage::Refuse() {
  m_owned.reset();
  m_data = nullptr;
  m_size = 0;
  m_valid = false;
  // Index may fail after listing several headers; left in place, they would still be found by
  // lookups.
  m_headers.clear();
}

// The headers store offsets and a pointer to the image, not byte addresses, so they stay valid
// when the bytes move.
void XQSaveGameImage::MakeOwnCopy() {
  if (m_owned || !m_data) return;
  m_owned = std::make_unique<unsigned char[]>(m_size);
  std::memcpy(m_owned.get(), m_data, m_size);
  m_data = m_owned.get();
}

bool XQSaveGameImage::Index() {
  m_headers.clear();
  m_valid = false;
  if (!m_data) return false;
  const QyByteReader image({m_data, m_size});
  const std::optional<std::span<const std::uint8_t>> magic =
      image.ReadSpan(0, XQSaveGameChunkId::kIdentLength);
  if (!magic || std::memcmp(magic->data(), XQSaveGame::kMagic, XQSaveGameChunkId::kIdentLength) != 0)
    return false;

  bool numbersAreIndices = true;
  std::uint32_t offset = 0;
  for (;;) {
    // The reads below dereference their results unchecked; this test guarantees that all 32 header
    // bytes are there.
    if (!image.Has(offset, XQSaveGame::kHeaderSize)) return false;
    XQSaveGameChunkHeader header;
    header.m_image = this;
    header.m_index = static_cast<std::uint32_t>(m_headers.size());
    header.m_offset = offset;
    std::memcpy(header.m_ident, m_data + offset, sizeof header.m_ident);
    header.m_instance = *image.ReadU32LE(offset + 8);
    header.m_number = *image.ReadU32LE(offset + 12);
    header.m_version = *image.ReadU32LE(offset + 16);
    header.m_dataSize = *image.ReadU32LE(offset + 20);
    header.textSize = *image.ReadU32LE(offset + 24);
    header.m_next = *image.ReadU32LE(offset + 28);

    // Data and string table inside the image; a string table ends in a zero byte.
    const std::uint64_t payload = std::uint64_t{header.m_dataSize} + header.textSize;
    // 64-bit sums keep huge sizes from wrapping: two sizes of 0x80000000 add up to 0x100000000,
    // not 0. The subtraction cannot go below zero, since the header is known to fit.
    const std::uint64_t payloadStart = std::uint64_t{offset} + XQSaveGame::kHeaderSize;
    if (payload > m_size - payloadStart) return false;
    if (header.textSize > 0 && m_data[payloadStart + payload - 1] != 0) return false;

    // The file header is entry 0, so its number must be 0 for the direct lookup to be used.
    if (header.m_number != header.m_index) numbersAreIndices = false;
    m_headers.push_back(header);

    const std::uint32_t next = header.m_next;
    if (next == 0) break;
    // The first chunk follows the file header; later ones lie further on, each
    // at a multiple of 16, so the walk always ends.
    if (offset == 0 ? next != XQSaveGame::kHeaderSize
                    : (next <= offset || next % XQSaveGame::kChunkAlignment != 0)) {
      return false;
    }
    offset = next;
  }
  m_numbersAreIndices = numbersAreIndices;
  m_valid = true;
  return true;
}

const XQSaveGameChunkHeader* XQSaveGameImage::FindChunk(const XQSaveGameChunkHeader* previous,
                                                        const XQSaveGameChunkId& id,
                                                        std::uint32_t number) const {
  std::size_t first = 0;
  if (previous) {
    XQ_ASSERT(previous->m_image == this);
    if (previous->m_image != this) return nullptr;
    first = std::size_t{previous->m_index} + 1;
  }
  const std::uint64_t identKey = IdentKey(id.GetIdent());
  // At most one entry can match here. Searching for number 1 behind entry 3 gives first = 4, so
  // the result is null, just as a walk would give.
  if (number != 0 && m_numbersAreIndices) {
    if (number < first || number >= m_headers.size()) return nullptr;
    const XQSaveGameChunkHeader& header = m_headers[number];
    return Matches(header, identKey, id, number) ? &header : nullptr;
  }
  for (std::size_t i = first; i < m_headers.size(); ++i) {
    if (Matches(m_headers[i], identKey, id, number)) return &m_headers[i];
  }
  return nullptr;
}

const XQSaveGameChunkHeader* XQSaveGameImage::FindChunkByNumber(std::uint32_t number) const {
  if (number == 0) return nullptr;
  if (m_numbersAreIndices) return number < m_headers.size() ? &m_headers[number] : nullptr;
  for (const XQSaveGameChunkHeader& header : m_headers) {
    if (header.GetNumber() == number) return &header;
  }
  return nullptr;
}
