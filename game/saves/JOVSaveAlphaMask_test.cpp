/*
 * Decodes small BMP files built in memory, first a good one and then damaged variants of it.
 * Damage must give an empty mask, while a wrong bit count must raise the assertion.
 */
#include "game/saves/JOVSaveAlphaMask.h"

#include <gtest/gtest.h>

#include "tests/support/SaveSlotFileBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Three pixels a row force one padding byte, and the second row mirrors the first, so skipped
// padding or swapped rows would change the values.
AlphaMaskBmpBytes ThreeByTwo() {
  AlphaMaskBmpBytes bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.palette = {0, 100, 200};
  bmp.indices = {0, 1, 2, 2, 1, 0};
  return bmp;
}

TEST(JOVSaveAlphaMaskTest, ValuesComeFromThePaletteRowByRowAsStored) {
  const std::vector<std::uint8_t> file = ThreeByTwo().Build();
  const JOVSaveAlphaMask mask(file);
  ASSERT_EQ(mask.GetWidth(), 3u);
  ASSERT_EQ(mask.GetHeight(), 2u);
  EXPECT_EQ(mask.GetAlpha(0, 0), 0);
  EXPECT_EQ(mask.GetAlpha(0, 2), 200);
  EXPECT_EQ(mask.GetAlpha(1, 0), 200);  // the second row starts after the padding
  EXPECT_EQ(mask.GetAlpha(1, 2), 0);
  // Outside the mask the thumbnail stays opaque.
  EXPECT_EQ(mask.GetAlpha(2, 0), 255);
  // Without the column check this would read the first value of the next row, 200.
  EXPECT_EQ(mask.GetAlpha(0, 3), 255);
}

TEST(JOVSaveAlphaMaskTest, MalformedFilesGiveAnEmptyMask) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"cut in the info header",
       [] {
         auto f = ThreeByTwo().Build();
         // The bit count at offset 28 still fits in 30 bytes, but the palette count at 46 does
         // not.
         f.resize(30);
         return f;
       }()},
      {"width 0",
       [] {
         auto b = ThreeByTwo();
         b.width = 0;
         return b.Build();
       }()},
      {"negative height",
       [] {
         auto b = ThreeByTwo();
         // BMP uses a negative height for rows stored top first; the decoder refuses it.
         b.height = -2;
         return b.Build();
       }()},
      {"index beyond the palette",
       [] {
         auto b = ThreeByTwo();
         // The palette has entries 0 to 2, so 3 is the first index outside.
         b.indices[4] = 3;
         return b.Build();
       }()},
      {"rows beyond the file",
       [] {
         auto f = ThreeByTwo().Build();
         // One missing byte is enough, because the last row must be complete.
         f.resize(f.size() - 1);
         return f;
       }()},
      {"palette beyond the file",
       [] {
         auto f = ThreeByTwo().Build();
         f[46] = 0xFF;
         // This exceeds the limit of 256 entries, so it is refused before the palette's extent is
         // checked.
         f[47] = 0xFF;  // 65535 entries
         return f;
       }()},
      {"pixel offset beyond the file",
       [] {
         auto f = ThreeByTwo().Build();
         // Byte 13 is the highest byte of the pixel offset, which puts the rows near 4 GB.
         f[13] = 0xFF;
         return f;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const JOVSaveAlphaMask mask(c.file);
    EXPECT_EQ(mask.GetWidth(), 0u);
    EXPECT_EQ(mask.GetHeight(), 0u);
    EXPECT_EQ(mask.GetAlpha(0, 0), 255);
  }
}

TEST(JOVSaveAlphaMaskTest, AMaskOfOtherThanEightBitsIsAsserted) {
  AlphaMaskBmpBytes bmp = ThreeByTwo();
  // The bit count is tested before the size and the palette, so the assertion comes first.
  bmp.bitsPerPixel = 24;
  const std::vector<std::uint8_t> file = bmp.Build();
  EXPECT_NE(QyFatalTextOf([&] { JOVSaveAlphaMask mask(file); }).find("pInfo->bmiHeader.biBitCount==8"),
            std::string::npos);
}

}  // namespace
