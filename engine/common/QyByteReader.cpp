/*
 * Tests the extent of a read against the block first and touches the bytes only afterwards, so a
 * read that does not fit ends as an empty optional. Signed, 64-bit and float reads are all built
 * on ReadU32LE, which assembles its value by shifts and so does not depend on the host's byte
 * order. Spans, sub-readers and texts point into the caller's block, while ReadFixupTable returns
 * entries copied into a vector of its own.
 */
#include "engine/common/QyByteReader.h"

#include <bit>
#include <cstring>

std::optional<std::uint8_t> QyByteReader::ReadU8(std::size_t offset) const {
  if (!Has(offset, 1)) return std::nullopt;
  return m_bytes[offset];
}

std::optional<std::uint16_t> QyByteReader::ReadU16LE(std::size_t offset) const {
  if (!Has(offset, 2)) return std::nullopt;
  // Both bytes are promoted to int before the shift, so the high byte is not lost: 0x07 then 0x08
  // gives 0x0807.
  return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
}

std::optional<std::uint32_t> QyByteReader::ReadU32LE(std::size_t offset) const {
  if (!Has(offset, 4)) return std::nullopt;
  // Each byte is widened to unsigned first; as a promoted int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<std::uint32_t>(m_bytes[offset]) |
         (static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24);
}

std::optional<std::int32_t> QyByteReader::ReadI32LE(std::size_t offset) const {
  std::optional<std::uint32_t> value = ReadU32LE(offset);
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<std::uint64_t> QyByteReader::ReadU64LE(std::size_t offset) const {
  if (!Has(offset, 8)) return std::nullopt;
  // All 8 bytes were checked above, so neither half can be empty when it is dereferenced.
  return static_cast<std::uint64_t>(*ReadU32LE(offset)) |
         (static_cast<std::uint64_t>(*ReadU32LE(offset + 4)) << 32);
}

std::optional<float> QyByteReader::ReadF32LE(std::size_t offset) const {
  std::optional<std::uint32_t> bits = ReadU32LE(offset);
  if (!bits) return std::nullopt;
  return std::bit_cast<float>(*bits);
}

std::optional<std::span<const std::uint8_t>> QyByteReader::ReadSpan(std::size_t offset,
                                                                    std::size_t count) const {
  if (!Has(offset, count)) return std::nullopt;
  return m_bytes.subspan(offset, count);
}

std::optional<QyByteReader> QyByteReader::Sub(std::size_t offset, std::size_t count) const {
  if (!Has(offset, count)) return std::nullopt;
  return QyByteReader(m_bytes.subspan(offset, count));
}

std::optional<std::string_view> QyByteReader::ReadText(std::size_t offset) const {
  // Refusing these offsets first keeps the subtraction below from wrapping.
  if (offset >= m_bytes.size()) return std::nullopt;
  const void* end = std::memchr(m_bytes.data() + offset, 0, m_bytes.size() - offset);
  if (!end) return std::nullopt;
  const char* begin = reinterpret_cast<const char*>(m_bytes.data() + offset);
  return std::string_view(begin, static_cast<const char*>(end) - begin);
}

std::optional<std::vector<QyByteReader::FixupEntry>> QyByteReader::ReadFixupTable(std::uint32_t tableOffset,
                                                                                  std::uint32_t count) const {
  // An empty table's offset means nothing (tools leave any value there).
  if (count == 0) return std::vector<FixupEntry>();
  // The table's size is checked before anything is allocated for it.
  if (count > Size() / kFixupEntrySize) return std::nullopt;
  // The count is at most Size() / 12 here, so the product cannot overflow.
  if (!Has(tableOffset, static_cast<std::size_t>(count) * kFixupEntrySize)) return std::nullopt;
  std::vector<FixupEntry> entries;
  entries.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at =
        static_cast<std::size_t>(tableOffset) + static_cast<std::size_t>(i) * kFixupEntrySize;
    FixupEntry entry;
    // These reads cannot fail, as the whole table was checked before the loop.
    entry.m_uiFlags = *ReadU32LE(at);
    entry.m_uiFieldOffset = *ReadU32LE(at + 4);
    entry.m_uiTargetOffset = *ReadU32LE(at + 8);
    entry.m_uiEntryOffset = static_cast<std::uint32_t>(at);
    if (!IsSkipped(entry)) {
      // One bad entry refuses the whole table, and the entries gathered so far are dropped.
      if (!Has(entry.m_uiFieldOffset, kPointerSlotSize)) return std::nullopt;
      if (entry.m_uiTargetOffset > Size()) return std::nullopt;
    }
    entries.push_back(entry);
  }
  return entries;
}
