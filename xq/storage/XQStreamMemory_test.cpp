/*
 * Checks the read-only memory stream on small blocks whose byte values equal their offsets, so a
 * value read also tells where it came from. A table covers the edges of seeking, a second test
 * runs reads into the end of the block, and the last one catches the fatal message of each misuse.
 */
#include "xq/storage/XQStreamMemory.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQStreamMemoryTest, SeeksTable) {
  const unsigned char block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    std::uint32_t start;
    std::int32_t offset;
    std::uint32_t origin;
    std::int32_t result;
    std::uint32_t position;
  } cases[] = {
      {0, -3, 2, 0, 7},  {5, 1, 2, 1, 5},  {5, 0, 2, 0, 10},  {5, -10, 2, 0, 0},
      {5, -11, 2, 1, 5}, {5, 11, 0, 1, 5}, {5, 10, 0, 0, 10}, {5, -1, 0, 1, 5},
      {0, -1, 1, 1, 0},  {3, 7, 1, 0, 10}, {3, 8, 1, 1, 3},   {3, -3, 1, 0, 0},
  };
  for (const Case& c : cases) {
    XQStreamMemory stream(block, sizeof block);
    // Every row starts from a position reached by a seek that must succeed. From 5, offset -10
    // from the end reaches 0, while -11 would be -1 and leaves the position at 5.
    ASSERT_EQ(stream.Seek(static_cast<std::int32_t>(c.start), 0), 0);
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.result) << c.start << " " << c.offset << " " << c.origin;
    EXPECT_EQ(stream.GetPos(), c.position) << c.start << " " << c.offset << " " << c.origin;
  }
}

TEST(XQStreamMemoryTest, ReadsUpToTheEndOfTheBlock) {
  const unsigned char block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  XQStreamMemory stream(block, sizeof block);
  EXPECT_EQ(stream.GetSize(), 10u);
  unsigned char out[5] = {};
  EXPECT_EQ(stream.Read(out, 5), 5u);
  EXPECT_EQ(out[4], 4);
  ASSERT_EQ(stream.Seek(-3, 2), 0);
  // From position 7 of 10, three bytes remain, so a request for five is cut short.
  EXPECT_EQ(stream.Read(out, 5), 3u);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[2], 9);
  // At the end a read returns 0 and reports nothing fatal.
  EXPECT_EQ(stream.Read(out, 1), 0u);
  EXPECT_EQ(stream.GetReadPos(), 10u);
  EXPECT_EQ(stream.GetWritePos(), 0u);
}

TEST(XQStreamMemoryTest, MisuseIsFatal) {
  ScopedThrowingFatalReporter reporter;
  const unsigned char block[4] = {};
  XQStreamMemory stream(block, sizeof block);
  try {
    stream.Write(block, 1);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Attempt to write to XQStreamMemory constructed with const pointer illegal");
  }
  try {
    stream.Seek(0, 3);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (false)");
  }
  try {
    XQStreamMemory none(nullptr, 4);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (ptrMemory)");
  }
}

}  // namespace
