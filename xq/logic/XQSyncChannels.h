#pragma once
// Eight channels of signal bits with a time stamp each.

#include <cstdint>

/// A channel is named by a flags word with exactly one of bits 0..7 set.
class XQSyncChannels {
 public:
  /// The size of the saved record.
  static constexpr std::uint32_t kRecordSize = 72;

  /// The channel's number; a word naming several (or no) channels reports
  /// "Found %d main channel bits set in %08x" and gives 0.
  static std::int32_t GetChannelIndex(std::uint32_t flags);
  std::int32_t Set(std::uint32_t flags, std::uint32_t bits);
  std::int32_t Clear(std::uint32_t flags, std::uint32_t bits, float time);
  std::uint32_t Test(std::uint32_t flags, std::uint32_t bits) const;
  /// Record: 0 count (8), 4 main mask, 8 8 x bits, 40 8 x f32 time stamps.
  void SaveToRecord(unsigned char* record) const;
  /// False and nothing changed unless the count word is 8.
  bool RestoreFromRecord(const unsigned char* record);

  std::uint32_t GetMainChannelMask() const { return m_mainChannelMask; }
  float GetChannelTime(std::int32_t channel) const { return m_channelTimes[channel]; }

 private:
  std::uint32_t m_mainChannelMask = 0;
  std::uint32_t m_channelBits[8] = {};
  float m_channelTimes[8] = {};
};
