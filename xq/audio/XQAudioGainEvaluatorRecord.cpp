/*
 * Converts a record to and from a fixed layout of nine little-endian 32-bit fields, 36 bytes in
 * all. Write and Read use the same offsets, so a change to one must be made in the other or stored
 * records will be misread.
 */
#include "xq/audio/XQAudioGainEvaluatorRecord.h"

#include <bit>

#include "xq/util/XQLittleEndian.h"

void XQAudioGainEvaluatorRecord::Write(std::span<std::uint8_t, kSize> out) const {
  std::uint8_t* p = out.data();
  XQPutU32LE(p + 0, static_cast<std::uint32_t>(m_type));
  // The float's bits are stored unconverted, so the exact value comes back.
  XQPutU32LE(p + 4, std::bit_cast<std::uint32_t>(m_gain));
  XQPutU32LE(p + 8, std::bit_cast<std::uint32_t>(m_parameter1));
  // Kept and written back, so a record read and written again has the same bytes.
  XQPutU32LE(p + 12, m_reserved);
  XQPutU32LE(p + 16, std::bit_cast<std::uint32_t>(m_parameter2));
  XQPutU32LE(p + 20, std::bit_cast<std::uint32_t>(m_parameter3));
  XQPutU32LE(p + 24, std::bit_cast<std::uint32_t>(m_parameter4));
  XQPutU32LE(p + 28, m_nameHash);
  XQPutU32LE(p + 32, static_cast<std::uint32_t>(m_enabled));
}

XQAudioGainEvaluatorRecord XQAudioGainEvaluatorRecord::Read(std::span<const std::uint8_t, kSize> in) {
  const std::uint8_t* p = in.data();
  XQAudioGainEvaluatorRecord record;
  record.m_type = static_cast<std::int32_t>(XQGetU32LE(p + 0));
  record.m_gain = std::bit_cast<float>(XQGetU32LE(p + 4));
  record.m_parameter1 = std::bit_cast<float>(XQGetU32LE(p + 8));
  record.m_reserved = XQGetU32LE(p + 12);
  record.m_parameter2 = std::bit_cast<float>(XQGetU32LE(p + 16));
  record.m_parameter3 = std::bit_cast<float>(XQGetU32LE(p + 20));
  record.m_parameter4 = std::bit_cast<float>(XQGetU32LE(p + 24));
  record.m_nameHash = XQGetU32LE(p + 28);
  record.m_enabled = static_cast<std::int32_t>(XQGetU32LE(p + 32));
  return record;
}
