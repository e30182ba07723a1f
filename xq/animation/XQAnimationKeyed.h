#pragma once
// A lip-sync animation: per-channel weight keys, 25 keys a second.

#include <cstdint>
#include <span>
#include <vector>

#include "xq/animation/XQAnimation.h"

/// An animation over a lip-sync file (extension ".JOVLIP"), kept whole.
/// Little-endian: 16 bytes of header (not read), the channel count N at 16,
/// the key count K at 20, the start offset in milliseconds (signed) at 24,
/// then K x N key bytes from 28: for key k and channel c the byte at
/// 28 + k x N + c, weight = byte / 255. One key lasts 40 ms.
class XQAnimationKeyed : public XQAnimation {
 public:
  /// Offset of the key bytes.
  static constexpr std::uint32_t kKeyOffset = 28;
  /// The most channels a file may have (facial animations have 23); it
  /// bounds the weights made for a file without keys.
  static constexpr std::uint32_t kMaxChannels = 4096;

  /// True when `data` holds a whole lip-sync file: at least the 28 bytes of
  /// its head, at most `kMaxChannels` channels, and 28 + K x N (computed in
  /// 64 bits) within it.
  static bool IsValidData(std::span<const std::uint8_t> data);
  /// The animation over the file's bytes (taken over), or null when they are
  /// not a valid file.
  static XQAnimationKeyed* Create(const char* name, std::vector<std::uint8_t> data);

  /// K / 25 seconds.
  float GetDuration() override { return m_duration; }
  /// A new `XQAnimationInstanceKeyed` (the model is not used).
  XQAnimationInstance* CreateInstance(XQModel* model) override;

  std::uint32_t GetChannelCount() const { return m_channelCount; }
  std::uint32_t GetKeyCount() const { return m_keyCount; }
  std::int32_t GetStartOffset() const { return m_startOffset; }
  /// The N key bytes of key `index` (below the key count).
  const std::uint8_t* GetKey(std::uint32_t index) const {
    return m_data.data() + kKeyOffset + std::size_t{index} * m_channelCount;
  }

 private:
  XQAnimationKeyed(const char* name, std::vector<std::uint8_t> data);

  std::vector<std::uint8_t> m_data;
  std::uint32_t m_channelCount;
  std::uint32_t m_keyCount;
  std::int32_t m_startOffset;
  float m_duration;
};
