/*
 * Exercises the growing stream through its sizes, its seeks and the exact bytes it leaves in the
 * buffer. The tests write first and then compare the position, capacity or contents, since the
 * stream can't be read back through Read. Misuse is checked with a reporter that throws, so that
 * each fatal message can be caught and compared.
 */
#include "xq/storage/XQStreamGrowableMemory.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

std::vector<unsigned char> Contents(const XQStreamGrowableMemory& stream) {
  return std::vector<unsigned char>(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

TEST(XQStreamGrowableMemoryTest, GrowsByHalfFrom256OrToWhatAWriteNeeds) {
  XQStreamGrowableMemory stream;
  EXPECT_EQ(stream.GetBuffer(), nullptr);
  std::vector<unsigned char> bytes(1000, 7);
  // Half as much again doesn't apply to an empty stream: 1000 exceeds the starting 256, so the
  // capacity becomes exactly 1000.
  EXPECT_EQ(stream.Write(bytes.data(), 1000), 1000u);
  EXPECT_EQ(stream.GetCapacity(), 1000u);
  EXPECT_EQ(stream.Write(bytes.data(), 1), 1u);
  // 1000 + 1000 / 2, though a single byte was needed.
  EXPECT_EQ(stream.GetCapacity(), 1500u);
  EXPECT_EQ(stream.GetSize(), 1001u);
  XQStreamGrowableMemory small;
  small.WriteChar8('x');
  EXPECT_EQ(small.GetCapacity(), 256u);
  // A null pointer is accepted with a count of 0 because Write skips the copy.
  EXPECT_EQ(small.Write(nullptr, 0), 0u);
}

TEST(XQStreamGrowableMemoryTest, SeeksTable) {
  struct Case {
    std::uint32_t start;
    std::int32_t offset;
    std::uint32_t origin;
    std::int32_t result;
    std::uint32_t position;
  } cases[] = {
      {3, 0, 2, 0, 10}, {3, 4, 2, 0, 6},  {3, 10, 2, 0, 0}, {3, 11, 2, 1, 3}, {3, -1, 2, 1, 3},
      {0, -1, 1, 1, 0}, {3, 7, 1, 0, 10}, {3, 8, 1, 1, 3},  {3, 0, 0, 0, 0},  {3, 10, 0, 0, 10},
      {3, 11, 0, 1, 3}, {3, -1, 0, 1, 3}, {8, 2, 0, 0, 2},
  };
  for (const Case& c : cases) {
    XQStreamGrowableMemory stream;
    const unsigned char bytes[10] = {};
    stream.Write(bytes, 10);
    // Ten bytes are written, then the position moves to the row's start. A refused seek must leave
    // it there: from 3, going 8 forward gives 11, past size 10, so the result is 1 and the
    // position stays 3.
    ASSERT_EQ(stream.Seek(static_cast<std::int32_t>(c.start), 0), 0);
    EXPECT_EQ(stream.Seek(c.offset, c.origin), c.result) << c.start << " " << c.offset << " " << c.origin;
    EXPECT_EQ(stream.GetPos(), c.position) << c.start << " " << c.offset << " " << c.origin;
  }
}

// A writer leaves room for a total, writes the items, goes back to fill in the
// total and returns to the end.
TEST(XQStreamGrowableMemoryTest, SeekFromStartLetsAWriterFillInATotal) {
  XQStreamGrowableMemory stream;
  stream.WriteInt32(0);
  stream.WriteInt16(-2);
  stream.WriteChar8('A');
  stream.WriteFloat32(1.0f);
  // The result counts the characters, not the four length bytes stored in front of them.
  EXPECT_EQ(stream.WriteString("abc"), 3u);
  // 4 + 2 + 1 + 4 + 4 + 3 = 18; the closing '!' comes later and isn't counted.
  const std::uint32_t total = stream.GetSize();
  ASSERT_EQ(stream.Seek(0, 0), 0);
  stream.WriteInt32(static_cast<std::int32_t>(total));
  // Without this the '!' would overwrite byte 4, right behind the total.
  ASSERT_EQ(stream.Seek(0, 2), 0);
  stream.WriteChar8('!');
  // Numbers lie low byte first: -2 is FE FF, and 1.0f is 00 00 80 3F.
  const std::vector<unsigned char> expected = {18,   0, 0, 0, 0xFE, 0xFF, 'A', 0,   0,  0x80,
                                               0x3F, 3, 0, 0, 0,    'a',  'b', 'c', '!'};
  EXPECT_EQ(Contents(stream), expected);
}

TEST(XQStreamGrowableMemoryTest, MisuseIsFatal) {
  ScopedThrowingFatalReporter reporter;
  XQStreamGrowableMemory stream;
  unsigned char byte;
  try {
    stream.Read(&byte, 1);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "XQStreamGrowableMemory::Read: can't Read from a XQStreamGrowableMemory");
  }
  try {
    stream.Seek(0, 7);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (false)");
  }
  try {
    stream.WriteString(nullptr);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (str)");
  }
}

}  // namespace
