/*
 * Checks both directions of the thumbnail headers: those written for a 5 x 3 picture, and the
 * reading of good, damaged and cut ones.
 */
#include "game/saves/JOVSaveThumbnail.h"

#include <gtest/gtest.h>

#include "tests/support/SaveSlotFileBuilder.h"

namespace {

TEST(JOVSaveThumbnailTest, MakeThumbnailLaysOutTheHeadersTheFileStores) {
  JOVSaveThumbnail thumbnail;
  // With no size set, the count is the headers alone.
  EXPECT_EQ(thumbnail.GetFileSize(), 58u);
  thumbnail.SetWidth(5);
  thumbnail.SetHeight(3);
  thumbnail.MakeThumbnail();
  // 5 x 3 x 3 bytes, with no row padding.
  EXPECT_EQ(thumbnail.GetPixels().size(), 45u);
  EXPECT_EQ(thumbnail.GetFileSize(), 103u);
  SaveThumbnailBytes expected;
  expected.width = 5;
  expected.height = 3;
  expected.pixels.assign(45, 0);
  const std::vector<std::uint8_t> bytes = expected.Build();
  const auto headers = thumbnail.GetHeaders();
  EXPECT_EQ(std::vector<std::uint8_t>(headers.begin(), headers.end()),
            std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 58));
  // The size field counts rows padded to 4 bytes: 16 x 3 + 54.
  EXPECT_EQ(headers[2], 102);
  // Init must drop the pixels as well as the size, so the object can be used again.
  thumbnail.Init();
  EXPECT_TRUE(thumbnail.GetPixels().empty());
  EXPECT_EQ(thumbnail.GetWidth(), 0u);
}

TEST(JOVSaveThumbnailTest, StoredHeadersMustDescribeTheirByteCount) {
  SaveThumbnailBytes good;
  good.width = 4;
  good.height = 2;
  const std::vector<std::uint8_t> bytes = good.Build();
  const auto size = JOVSaveThumbnail::ReadHeaders(bytes, bytes.size());
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 4u);
  EXPECT_EQ(size->height, 2u);
  // A picture without pixels is valid when the count is exactly the 58 header bytes.
  EXPECT_TRUE(JOVSaveThumbnail::ReadHeaders(SaveThumbnailBytes{}.Build(), 58));

  // Each case overwrites one byte of good headers. Offsets 21 and 25 are the highest bytes of
  // width and height, so 0x80 makes the width negative and 0x7F makes the height far too large for
  // the count. The last case rewrites the B already there and changes only the count.
  struct Case {
    const char* name;
    std::size_t offset;
    std::uint8_t value;
    std::uint64_t count;
  } cases[] = {
      {"not BM", 0, 'X', bytes.size()},
      {"info size", 14, 41, bytes.size()},
      {"8 bits", 28, 8, bytes.size()},
      {"compressed", 30, 1, bytes.size()},
      {"negative width", 21, 0x80, bytes.size()},
      {"huge height", 25, 0x7F, bytes.size()},
      {"count one short", 0, 'B', bytes.size() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> damaged = bytes;
    damaged[c.offset] = c.value;
    EXPECT_FALSE(JOVSaveThumbnail::ReadHeaders(damaged, c.count));
  }
  // One byte less than the headers fails the length check, although the count agrees with the
  // bytes given.
  EXPECT_FALSE(
      JOVSaveThumbnail::ReadHeaders(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 57), 57));
}

}  // namespace
