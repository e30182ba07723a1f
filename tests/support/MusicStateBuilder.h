#pragma once
// Builds the saved record of the current music, byte by byte.

#include <cstdint>
#include <string>
#include <vector>

/// The 1448-byte music record of a saved game: the cue's name hash and type,
/// then 4 layers x 10 evaluator records of 36 bytes, every slot empty (type
/// -1, the rest zero) unless given. Writes the bytes itself, independently of
/// the framework's writer, so tests can compare the two.
class MusicStateBuilder {
 public:
  static constexpr std::size_t kSize = 1448;
  static constexpr std::size_t kRecordSize = 36;

  MusicStateBuilder(const std::string& cueName, std::int32_t cueType);

  /// One evaluator record at `layer` (0..3) and `slot` (0..9).
  MusicStateBuilder& Evaluator(std::int32_t layer, std::int32_t slot, std::int32_t type, float gain,
                               const std::string& followed = "", std::int32_t enabled = 1,
                               float parameter1 = 0.0f, float parameter4 = 0.0f);
  /// Cuts or pads the bytes to `size` (a damaged record).
  MusicStateBuilder& Resize(std::size_t size);

  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  /// The offset of a slot's record.
  static std::size_t SlotOffset(std::int32_t layer, std::int32_t slot);

 private:
  std::vector<std::uint8_t> m_bytes;
};
