#pragma once
// The saved form of one gain evaluator.

#include <cstddef>
#include <cstdint>
#include <span>

/// One gain evaluator as saved games keep it: 36 bytes, little-endian,
/// written and read field by field.
///
///   offset  field
///        0  evaluator type (int32; -1 marks an empty slot of a saved cue)
///        4  gain (float)
///        8  parameter 1 (float)
///       12  reserved (32 bits, kept as read)
///       16  parameter 2 (float)
///       20  parameter 3 (float)
///       24  parameter 4 (float)
///       28  name hash (uint32, of the followed object's or tag's name)
///       32  enabled (int32)
///
/// What the parameters hold depends on the evaluator type. A new record is
/// all zeros.
class XQAudioGainEvaluatorRecord {
 public:
  static constexpr std::size_t kSize = 36;

  std::int32_t GetType() const { return m_type; }
  void SetType(std::int32_t type) { m_type = type; }
  float GetGain() const { return m_gain; }
  void SetGain(float gain) { m_gain = gain; }
  float GetParameter1() const { return m_parameter1; }
  void SetParameter1(float value) { m_parameter1 = value; }
  float GetParameter2() const { return m_parameter2; }
  void SetParameter2(float value) { m_parameter2 = value; }
  float GetParameter3() const { return m_parameter3; }
  void SetParameter3(float value) { m_parameter3 = value; }
  float GetParameter4() const { return m_parameter4; }
  void SetParameter4(float value) { m_parameter4 = value; }
  void GetNameHash(std::uint32_t& hash) const { hash = m_nameHash; }
  void SetNameHash(std::uint32_t hash) { m_nameHash = hash; }
  std::int32_t GetEnabled() const { return m_enabled; }
  void SetEnabled(std::int32_t enabled) { m_enabled = enabled; }

  /// Writes the 36 bytes.
  void Write(std::span<std::uint8_t, kSize> out) const;
  /// Reads the 36 bytes (every bit pattern is a record).
  static XQAudioGainEvaluatorRecord Read(std::span<const std::uint8_t, kSize> in);

  bool operator==(const XQAudioGainEvaluatorRecord&) const = default;

 private:
  std::int32_t m_type = 0;
  float m_gain = 0.0f;
  float m_parameter1 = 0.0f;
  std::uint32_t m_reserved = 0;
  float m_parameter2 = 0.0f;
  float m_parameter3 = 0.0f;
  float m_parameter4 = 0.0f;
  std::uint32_t m_nameHash = 0;
  std::int32_t m_enabled = 0;
};
