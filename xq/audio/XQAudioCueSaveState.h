#pragma once
// The saved form of the music that plays.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "xq/audio/XQAudioGainEvaluatorRecord.h"

/// The current music cue as saved games keep it: 1448 bytes, little-endian,
/// written and read field by field.
///
///   offset  field
///        0  cue name hash (uint32)
///        4  cue type (int32)
///        8  40 evaluator records of 36 bytes, layer by layer (4), slot by
///           slot (10); an empty slot has type -1
class XQAudioCueSaveState {
 public:
  static constexpr std::size_t kSize = 1448;
  static constexpr std::int32_t kLayers = 4;
  static constexpr std::int32_t kSlots = 10;

  std::uint32_t nameHash = 0;
  std::int32_t cueType = 0;
  std::array<std::array<XQAudioGainEvaluatorRecord, kSlots>, kLayers> records{};

  /// Writes the 1448 bytes.
  void Write(std::span<std::uint8_t, kSize> out) const;
  /// The state of exactly 1448 bytes; nothing for another size.
  static std::optional<XQAudioCueSaveState> Read(std::span<const std::uint8_t> in);

  /// One more than the highest layer with a used slot (type other than -1);
  /// 0 when every slot is empty. A restore checks it against the cue's layers.
  std::int32_t GetUsedLayerCount() const;
};
