/*
 * Gathers key bytes and lays the file out only when `Bytes` is called. Stored counts and the cut
 * are merely remembered until then, so they can be set before or after the keys and leave the
 * collected data unchanged.
 */
#include "tests/support/LipSyncWriter.h"

#include <cstddef>

LipSyncWriter& LipSyncWriter::Key(const std::vector<std::uint8_t>& weights) {
  m_keyBytes.insert(m_keyBytes.end(), weights.begin(), weights.end());
  ++m_keys;
  return *this;
}

// Numbering continues from the keys already present: after two keys, the next one gives channel 0
// the byte 2 * 7 + 1 = 15.
LipSyncWriter& LipSyncWriter::PatternKeys(std::uint32_t count) {
  for (std::uint32_t k = 0; k < count; ++k) {
    for (std::uint32_t c = 0; c < m_channels; ++c) m_keyBytes.push_back(PatternByte(m_keys, c));
    ++m_keys;
  }
  return *this;
}

LipSyncWriter& LipSyncWriter::StoredCounts(std::uint32_t channels, std::uint32_t keys) {
  m_storedChannels = channels;
  m_storedKeys = keys;
  return *this;
}

LipSyncWriter& LipSyncWriter::CutShort(std::uint32_t bytes) {
  m_cut = bytes;
  return *this;
}

std::vector<std::uint8_t> LipSyncWriter::Bytes() const {
  std::vector<std::uint8_t> bytes(16, 0xA5);
  // An override of 0 is still written, since only an unset one falls back to the real count.
  const std::uint32_t words[] = {m_storedChannels.value_or(m_channels), m_storedKeys.value_or(m_keys),
                                 static_cast<std::uint32_t>(m_startOffset)};
  for (const std::uint32_t word : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
  bytes.insert(bytes.end(), m_keyBytes.begin(), m_keyBytes.end());
  // The cut is limited to the file size. Two channels and three keys make 28 + 6 = 34 bytes; a cut
  // of 4 leaves 30, and one of 100 leaves none.
  const std::size_t cut = m_cut < bytes.size() ? m_cut : bytes.size();
  bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(cut), bytes.end());
  return bytes;
}
