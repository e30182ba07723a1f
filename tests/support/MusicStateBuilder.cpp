/*
 * Lays out the record at fixed offsets: the constructor writes the header and empties the slots,
 * and Evaluator fills one slot. Evaluator assumes the full length, so call it before a Resize that
 * cuts the record.
 */
#include "tests/support/MusicStateBuilder.h"

#include "tests/support/LittleEndianBytes.h"
#include "xq/util/XQHashStr.h"

MusicStateBuilder::MusicStateBuilder(const std::string& cueName, std::int32_t cueType) : m_bytes(kSize, 0) {
  PutU32(m_bytes, 0, XQHashStr::Hash(cueName.c_str()));
  PutU32(m_bytes, 4, static_cast<std::uint32_t>(cueType));
  for (std::int32_t layer = 0; layer < 4; ++layer) {
    // The bytes start as zero, so only the type needs writing; 0xFFFFFFFF is -1 as a signed value.
    for (std::int32_t slot = 0; slot < 10; ++slot) PutU32(m_bytes, SlotOffset(layer, slot), 0xFFFFFFFFu);
  }
}

std::size_t MusicStateBuilder::SlotOffset(std::int32_t layer, std::int32_t slot) {
  // Layer 1, slot 2 is record 12, at 8 + 12 * 36 = 440. The last record starts at 1412 and ends at
  // 1448.
  return 8 + (static_cast<std::size_t>(layer) * 10 + static_cast<std::size_t>(slot)) * kRecordSize;
}

MusicStateBuilder& MusicStateBuilder::Evaluator(std::int32_t layer, std::int32_t slot, std::int32_t type,
                                                float gain, const std::string& followed, std::int32_t enabled,
                                                float parameter1, float parameter4) {
  const std::size_t at = SlotOffset(layer, slot);
  PutU32(m_bytes, at, static_cast<std::uint32_t>(type));
  PutF32(m_bytes, at + 4, gain);
  PutF32(m_bytes, at + 8, parameter1);
  // Bytes 12 to 23 of the record are not written here and keep their value.
  PutF32(m_bytes, at + 24, parameter4);
  PutU32(m_bytes, at + 28, followed.empty() ? 0u : XQHashStr::Hash(followed.c_str()));
  PutU32(m_bytes, at + 32, static_cast<std::uint32_t>(enabled));
  return *this;
}

MusicStateBuilder& MusicStateBuilder::Resize(std::size_t size) {
  m_bytes.resize(size, 0);
  return *this;
}
