/*
 * Grows one byte image from a zeroed node base, while fix-up entries collect in a separate word
 * list. The append calls return offsets that can be passed to U32 or Fixup. Finish comes last and
 * once, because it appends the table to the block itself.
 */
#include "tests/support/StoredBlockWriter.h"

#include "engine/core/QyNodeBase.h"

StoredBlockWriter::StoredBlockWriter() : m_bytes(QyNodeBase::STORED_SIZE, 0) {
  U32(QyNodeBase::STORED_CLASS_ID, QY_TAG_QMUK);
  U32(QyNodeBase::STORED_BASE_FLAGS, QY_BASEFLAG_DEFAULT | QY_BASEFLAG_FROMFILE);
  U32(QyNodeBase::STORED_UID, QY_TAG_QMUK);
  U32(QyNodeBase::STORED_SECOND_FLAGS, 31);
  U32(QyNodeBase::STORED_REF_COUNT, 1);
  U32(QyNodeBase::STORED_WORD_76, 0xFFFFFFFFu);
}

StoredBlockWriter& StoredBlockWriter::U32(std::uint32_t offset, std::uint32_t value) {
  // Writing at offset 84 of an 80-byte block grows it to 88, with zeros in bytes 80 to 83.
  if (m_bytes.size() < offset + 4u) m_bytes.resize(offset + 4u, 0);
  for (int i = 0; i < 4; ++i) m_bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return *this;
}

std::uint32_t StoredBlockWriter::AppendText(std::string_view text) {
  const std::uint32_t at = Size();
  m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  m_bytes.push_back(0);
  return at;
}

std::uint32_t StoredBlockWriter::AppendBytes(const std::vector<std::uint8_t>& bytes) {
  const std::uint32_t at = Size();
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return at;
}

StoredBlockWriter& StoredBlockWriter::Fixup(std::uint32_t fieldOffset, std::uint32_t targetOffset,
                                            std::uint32_t flags) {
  m_fixups.insert(m_fixups.end(), {flags, fieldOffset, targetOffset});
  return *this;
}

std::vector<std::uint8_t> StoredBlockWriter::Finish() {
  // Taken before the loop, as each word written at Size() moves the end by four bytes.
  const std::uint32_t table = Size();
  for (std::uint32_t word : m_fixups) U32(Size(), word);
  U32(QyNodeBase::STORED_FIXUP_COUNT, static_cast<std::uint32_t>(m_fixups.size() / 3));
  U32(QyNodeBase::STORED_FIXUP_OFFSET, table);
  // The size word follows the class id and is written once the table is in, so that it counts the
  // table too.
  U32(QyNodeBase::STORED_CLASS_ID + 4, Size());
  return m_bytes;
}
