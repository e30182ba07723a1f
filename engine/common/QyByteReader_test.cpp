/*
 * Exercises the reader at the edges of small blocks: the last offset that fits, the first that
 * does not, and offsets large enough to wrap a careless sum. The fix-up cases build their blocks
 * with Table and compare only acceptance, then one accepted table is read again to look at its
 * fields.
 */
#include "engine/common/QyByteReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Ascending values show in the assembled number which byte went where.
const std::vector<std::uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

TEST(QyByteReaderTest, ReadsLittleEndianUpToTheLastByteAndNoFurther) {
  QyByteReader reader(kBytes);
  EXPECT_EQ(reader.ReadU32LE(0), 0x04030201u);
  EXPECT_EQ(reader.ReadU16LE(6), 0x0807u);
  EXPECT_EQ(reader.ReadU64LE(0), 0x0807060504030201ull);
  EXPECT_EQ(reader.ReadU32LE(4), 0x08070605u);  // ends exactly at the end
  EXPECT_FALSE(reader.ReadU32LE(5));            // one byte past it
  EXPECT_FALSE(reader.ReadU8(8));
  EXPECT_FALSE(reader.ReadU64LE(1));
  // Offset plus 4 would wrap round to 2 here; the reader compares the offset with the size before
  // it looks at the count.
  EXPECT_FALSE(reader.ReadU32LE(std::numeric_limits<std::size_t>::max() - 1));  // no overflow
  EXPECT_EQ(reader.ReadI32LE(0), 0x04030201);
}

TEST(QyByteReaderTest, FloatsAreReadFromTheirBitPattern) {
  // These bytes form 0x3F800000, the single-precision pattern of 1.0.
  const std::vector<std::uint8_t> one = {0x00, 0x00, 0x80, 0x3F};
  EXPECT_EQ(QyByteReader(one).ReadF32LE(0), 1.0f);
}

TEST(QyByteReaderTest, SpansAndSubReadersStayInside) {
  QyByteReader reader(kBytes);
  ASSERT_TRUE(reader.ReadSpan(2, 6));
  EXPECT_EQ(reader.ReadSpan(2, 6)->size(), 6u);
  EXPECT_FALSE(reader.ReadSpan(2, 7));
  EXPECT_TRUE(reader.ReadSpan(8, 0));  // an empty span at the very end
  std::optional<QyByteReader> sub = reader.Sub(4, 4);
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->ReadU32LE(0), 0x08070605u);
  // The sub-reader is bounded by its own 4 bytes.
  EXPECT_FALSE(sub->ReadU8(4));
  EXPECT_FALSE(QyByteReader().ReadU8(0));
}

TEST(QyByteReaderTest, TextMustEndInsideTheBlock) {
  const std::vector<std::uint8_t> bytes = {'a', 'b', 0, 'c', 'd'};
  QyByteReader reader(bytes);
  EXPECT_EQ(reader.ReadText(0), "ab");
  // Offset 2 is the terminator itself, which gives an empty text rather than a refusal.
  EXPECT_EQ(reader.ReadText(2), "");
  EXPECT_FALSE(reader.ReadText(3));  // runs off the end
  EXPECT_FALSE(reader.ReadText(5));
}

// Returns `pad` zero bytes followed by the words, low byte first.
std::vector<std::uint8_t> Table(std::initializer_list<std::uint32_t> words, std::size_t pad) {
  std::vector<std::uint8_t> bytes(pad, 0);
  for (std::uint32_t w : words) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
  }
  return bytes;
}

TEST(QyByteReaderTest, FixupTableChecksEveryAppliedEntry) {
  // 16 bytes of object, then the table at 16.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint32_t count;
    bool accepted;
  };
  // The words of a row are flags, field offset and target offset. With one entry the block is 16 +
  // 12 = 28 bytes, so an 8-byte slot may start at 20 at the latest and a target may be 28 at most.
  // A count of 2 passes the division check (28 / 12 is 2) and is refused by the extent check,
  // since 16 + 24 is 40.
  const std::vector<Case> cases = {
      {"empty table", Table({}, 16), 0, true},
      {"slot ending at the block's end", Table({0, 20, 0}, 16), 1, true},
      {"target at the block's end", Table({0, 0, 28}, 16), 1, true},
      {"slot past the end", Table({0, 21, 0}, 16), 1, false},
      {"target past the end", Table({0, 0, 29}, 16), 1, false},
      {"huge field offset", Table({0, 0xFFFFFFFC, 0}, 16), 1, false},
      {"skipped entry is not checked", Table({6, 0xFFFFFFFC, 0xFFFFFFFF}, 16), 1, true},
      {"flags 2 alone are applied", Table({2, 0xFFFFFFFC, 0}, 16), 1, false},
      {"count beyond the table", Table({0, 0, 0}, 16), 2, false},
      {"count that overflows", Table({0, 0, 0}, 16), 0x20000000, false},
  };
  for (const Case& c : cases) {
    QyByteReader reader(c.bytes);
    EXPECT_EQ(reader.ReadFixupTable(16, c.count).has_value(), c.accepted) << c.what;
  }
  QyByteReader reader(cases[1].bytes);
  std::vector<QyByteReader::FixupEntry> entries = *reader.ReadFixupTable(16, 1);
  EXPECT_EQ(entries[0].m_uiFieldOffset, 20u);
  // The entry's own position counts from the start of the block, not of the table.
  EXPECT_EQ(entries[0].m_uiEntryOffset, 16u);
  // An empty table may name any offset; a non-empty one must start inside.
  EXPECT_TRUE(QyByteReader(cases[0].bytes).ReadFixupTable(0xFFFFFFFF, 0).has_value());
  EXPECT_FALSE(QyByteReader(cases[1].bytes).ReadFixupTable(0xFFFFFFFF, 1).has_value());
}

}  // namespace
