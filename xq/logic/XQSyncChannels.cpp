/*
 * Keeps eight words of signal bits, each with a time stamp, and a mask of the channels in use. Set
 * and Clear find the channel through GetChannelIndex and change its bits before the mask, because
 * the mask depends on whether bits are left. The record functions carry all of this state to and
 * from bytes.
 */
#include "xq/logic/XQSyncChannels.h"

#include <bit>
#include <cstring>

#include "xq/util/XQFatalError.h"

namespace {
// Lowest byte first on every machine: 0x01020304 is stored as 04 03 02 01.
void Put(unsigned char* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint32_t Get(const unsigned char* at) {
  return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
         (std::uint32_t(at[3]) << 24);
}
}  // namespace

std::int32_t XQSyncChannels::GetChannelIndex(std::uint32_t flags) {
  const int count = std::popcount(flags & 0xFFu);
  if (count != 1) {
    XQFatalError(__FILE__, __LINE__, "Found %d main channel bits set in %08x", count, flags);
    return 0;
  }
  return std::countr_zero(flags & 0xFFu);
}

std::int32_t XQSyncChannels::Set(std::uint32_t flags, std::uint32_t bits) {
  const std::int32_t channel = GetChannelIndex(flags);
  m_channelBits[channel] |= bits;
  // Setting no bits on an empty channel must not mark it as used.
  if (m_channelBits[channel] != 0) m_mainChannelMask |= flags;
  return channel;
}

std::int32_t XQSyncChannels::Clear(std::uint32_t flags, std::uint32_t bits, float time) {
  const std::int32_t channel = GetChannelIndex(flags);
  m_channelBits[channel] &= ~bits;
  if (m_channelBits[channel] == 0) m_mainChannelMask &= ~flags;
  // The stamp is renewed even if other bits stay set.
  m_channelTimes[channel] = time;
  return channel;
}

std::uint32_t XQSyncChannels::Test(std::uint32_t flags, std::uint32_t bits) const {
  return m_channelBits[GetChannelIndex(flags)] & bits;
}

void XQSyncChannels::SaveToRecord(unsigned char* record) const {
  Put(record, 8);
  Put(record + 4, m_mainChannelMask);
  for (int i = 0; i < 8; ++i) {
    Put(record + 8 + 4 * i, m_channelBits[i]);
    // Copies the float's bit pattern, so the time comes back exactly.
    std::uint32_t bits;
    std::memcpy(&bits, &m_channelTimes[i], 4);
    Put(record + 40 + 4 * i, bits);
  }
}

bool XQSyncChannels::RestoreFromRecord(const unsigned char* record) {
  if (Get(record) != 8) return false;
  m_mainChannelMask = Get(record + 4);
  for (int i = 0; i < 8; ++i) {
    m_channelBits[i] = Get(record + 8 + 4 * i);
    const std::uint32_t bits = Get(record + 40 + 4 * i);
    std::memcpy(&m_channelTimes[i], &bits, 4);
  }
  return true;
}
