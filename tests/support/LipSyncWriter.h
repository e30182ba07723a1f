#pragma once
// Builds lip-sync files (".JOVLIP") in tests.

#include <cstdint>
#include <optional>
#include <vector>

/// Lays out a lip-sync file: 16 header bytes, the channel count at 16, the
/// key count at 20, the start offset in milliseconds at 24, then one byte per
/// channel of each key. Counts other than the real ones can be stored, and
/// the key bytes cut short, to make malformed files.
class LipSyncWriter {
 public:
  explicit LipSyncWriter(std::uint32_t channels, std::int32_t startOffsetMs = 0)
      : m_channels(channels), m_startOffset(startOffsetMs) {}

  /// Appends one key (its size must be the channel count).
  LipSyncWriter& Key(const std::vector<std::uint8_t>& weights);
  /// Appends `count` keys whose bytes follow `PatternByte`.
  LipSyncWriter& PatternKeys(std::uint32_t count);
  /// Stores these counts in place of the real ones.
  LipSyncWriter& StoredCounts(std::uint32_t channels, std::uint32_t keys);
  /// Drops the last `bytes` bytes of the file.
  LipSyncWriter& CutShort(std::uint32_t bytes);

  std::vector<std::uint8_t> Bytes() const;

  /// The byte `PatternKeys` gives channel `channel` of key `key`.
  static std::uint8_t PatternByte(std::uint32_t key, std::uint32_t channel) {
    return static_cast<std::uint8_t>((key * 7 + channel * 3 + 1) & 0xFF);
  }

 private:
  std::uint32_t m_channels;
  std::int32_t m_startOffset;
  std::uint32_t m_keys = 0;
  std::vector<std::uint8_t> m_keyBytes;
  std::optional<std::uint32_t> m_storedChannels;
  std::optional<std::uint32_t> m_storedKeys;
  std::uint32_t m_cut = 0;
};
