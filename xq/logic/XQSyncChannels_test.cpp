/*
 * Checks how the channel mask follows the signal bits, which flags words are fatal, and that a
 * saved record restores the same state or is refused.
 */
#include "xq/logic/XQSyncChannels.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQSyncChannelsTest, SetClearAndMask) {
  XQSyncChannels s;
  s.Set(0x04, 0);
  EXPECT_EQ(s.GetMainChannelMask(), 0u);
  // 0x30 is two bits, cleared one at a time below: the mask holds until the second is gone, while
  // the time changes with both calls.
  s.Set(0x04, 0x30);
  EXPECT_EQ(s.GetMainChannelMask(), 0x04u);
  s.Clear(0x04, 0x10, 0.5f);
  EXPECT_EQ(s.GetMainChannelMask(), 0x04u);
  EXPECT_EQ(s.GetChannelTime(2), 0.5f);
  s.Clear(0x04, 0x20, 1.5f);
  EXPECT_EQ(s.GetMainChannelMask(), 0u);
  EXPECT_EQ(s.GetChannelTime(2), 1.5f);
}

TEST(XQSyncChannelsTest, BadFlagsWordsAreFatal) {
  ScopedThrowingFatalReporter reporter;
  struct Case {
    std::uint32_t flags;
    const char* message;
  } cases[] = {{0x03, "Found 2 main channel bits set in 00000003"},
               {0x100, "Found 0 main channel bits set in 00000100"}};
  for (const Case& c : cases) {
    try {
      XQSyncChannels::GetChannelIndex(c.flags);
      FAIL();
    } catch (const QyFatalException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(XQSyncChannelsTest, RecordRoundTripAndRefusal) {
  XQSyncChannels s;
  s.Set(0x80, 5);
  // Clears nothing; it only gives channel 0 a time stamp.
  s.Clear(0x01, 0, 2.0f);
  unsigned char record[XQSyncChannels::kRecordSize];
  s.SaveToRecord(record);
  XQSyncChannels t;
  EXPECT_TRUE(t.RestoreFromRecord(record));
  EXPECT_EQ(t.Test(0x80, 0xFF), 5u);
  EXPECT_EQ(t.GetChannelTime(0), 2.0f);
  // Lowest byte of the count word, which turns 8 into 7.
  record[0] = 7;
  XQSyncChannels u;
  EXPECT_FALSE(u.RestoreFromRecord(record));
  EXPECT_EQ(u.GetMainChannelMask(), 0u);
}

}  // namespace
