#include "xq/audio/XQAudioGainEvaluatorRecord.h"

#include <bit>

namespace {

void PutU32(std::uint8_t* out, std::uint32_t value) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

std::uint32_t GetU32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
         (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

}  // namespace

void XQAudioGainEvaluatorRecord::Write(std::span<std::uint8_t, kSize> out) const {
  std::uint8_t* p = out.data();
  PutU32(p + 0, static_cast<std::uint32_t>(m_type));
  PutU32(p + 4, std::bit_cast<std::uint32_t>(m_gain));
  PutU32(p + 8, std::bit_cast<std::uint32_t>(m_parameter1));
  PutU32(p + 12, m_reserved);
  PutU32(p + 16, std::bit_cast<std::uint32_t>(m_parameter2));
  PutU32(p + 20, std::bit_cast<std::uint32_t>(m_parameter3));
  PutU32(p + 24, std::bit_cast<std::uint32_t>(m_parameter4));
  PutU32(p + 28, m_nameHash);
  PutU32(p + 32, static_cast<std::uint32_t>(m_enabled));
}

XQAudioGainEvaluatorRecord XQAudioGainEvaluatorRecord::Read(std::span<const std::uint8_t, kSize> in) {
  const std::uint8_t* p = in.data();
  XQAudioGainEvaluatorRecord record;
  record.m_type = static_cast<std::int32_t>(GetU32(p + 0));
  record.m_gain = std::bit_cast<float>(GetU32(p + 4));
  record.m_parameter1 = std::bit_cast<float>(GetU32(p + 8));
  record.m_reserved = GetU32(p + 12);
  record.m_parameter2 = std::bit_cast<float>(GetU32(p + 16));
  record.m_parameter3 = std::bit_cast<float>(GetU32(p + 20));
  record.m_parameter4 = std::bit_cast<float>(GetU32(p + 24));
  record.m_nameHash = GetU32(p + 28);
  record.m_enabled = static_cast<std::int32_t>(GetU32(p + 32));
  return record;
}
