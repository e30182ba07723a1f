#pragma once
// The animator definition: the table of the animator's channels.

#include <cstdint>
#include <vector>

#include "engine/core/QyDefNode.h"

/// Channel flag: the channel is turned half a turn about its y axis.
inline constexpr std::uint32_t QY_ANIMCHANNEL_HALF_TURN = 0x2000000;

/// The definition of an animator: one 8-byte entry per channel, whose first
/// word carries the channel's flags. Main thread only.
class QyDefAnimatorNode : public QyDefNode {
 public:
  /// One channel entry.
  struct ChannelEntry {
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiWord = 0;
  };

  QyDefAnimatorNode() = default;

  /// The channel entries (count and contents set by whoever builds the
  /// animation).
  std::vector<ChannelEntry>& GetChannelEntries() { return m_aChannels; }
  const std::vector<ChannelEntry>& GetChannelEntries() const { return m_aChannels; }

 private:
  std::vector<ChannelEntry> m_aChannels;
};
