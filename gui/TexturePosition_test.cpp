/*
 * Tests ReadComp on files held in memory: values carried from entry to entry, children of other
 * names, a missing file and numbers in odd forms.
 */
#include "gui/TexturePosition.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/GuiTextureWorld.h"
#include "tests/support/MemoryGuiFiles.h"

namespace {

TEST(TexturePositionTest, KeysCarryOverFromTheEntryBefore) {
  MemoryGuiFiles files;
  files.Add("atlas.comp",
            WriteComp({{std::nullopt, std::nullopt, 4, 8, 16},
                       {"b", 32, std::nullopt, std::nullopt, std::nullopt},
                       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}}) +
                "<Other><Name>x</Name></Other>");
  std::vector<Gui::TexturePosition> positions;
  ASSERT_TRUE(Gui::TexturePosition::ReadComp("atlas", positions));
  ASSERT_EQ(positions.size(), 3u);
  const struct {
    const char* name;
    std::int32_t x, y, w, h;
  } expected[] = {{"", 0, 4, 8, 16}, {"b", 32, 4, 8, 16}, {"b", 32, 4, 8, 16}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(positions[i].name.c_str(), expected[i].name) << i;
    EXPECT_EQ(positions[i].rect.x, expected[i].x) << i;
    EXPECT_EQ(positions[i].rect.y, expected[i].y) << i;
    EXPECT_EQ(positions[i].rect.width, expected[i].w) << i;
    EXPECT_EQ(positions[i].rect.height, expected[i].h) << i;
  }
  // ReadComp appends, so old entries would spoil the count below.
  positions.clear();
  EXPECT_FALSE(Gui::TexturePosition::ReadComp("missing", positions));
  files.Add("words.comp", "<C><Texture><X>left</X><W>0x10</W></Texture></C>");
  ASSERT_TRUE(Gui::TexturePosition::ReadComp("words", positions));
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].rect.x, 0) << "a number that does not scan is 0";
  // The hexadecimal prefix is understood: 0x10 is 16.
  EXPECT_EQ(positions[0].rect.width, 16);
}

}  // namespace
