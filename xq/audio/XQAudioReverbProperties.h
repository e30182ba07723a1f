#pragma once
// The reverb record of the audio manager.

#include <cstdint>

/// The twelve reverb fields in the order the scripts give them; fields 0,
/// 1, 5 and 7 are integers, the others floats.
struct XQAudioReverbProperties {
  static constexpr std::int32_t kNumFields = 12;

  std::int32_t field0 = 0;
  std::int32_t field1 = 0;
  float field2 = 0.0f;
  float field3 = 0.0f;
  float field4 = 0.0f;
  std::int32_t field5 = 0;
  float field6 = 0.0f;
  std::int32_t field7 = 0;
  float field8 = 0.0f;
  float field9 = 0.0f;
  float field10 = 0.0f;
  float field11 = 0.0f;

  /// Sets field `index` to `value` (converted to an integer for the integer
  /// fields). An index outside 0..11 is the assertion "false", and nothing
  /// changes: false then.
  bool SetField(std::int32_t index, float value);
};
