/*
 * Checks the key-code table in both directions: chosen scancodes against the virtual keys they
 * must carry, then codes that must find nothing, then a walk over the whole table that holds each
 * entry to the rules the lookups rest on. The lookups are static, so the tests need no set-up.
 */
#include "platform/KeyCodeTable.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/VirtualKeys.h"

using namespace platform;

namespace {

TEST(KeyCodeTableTest, VirtualKeysOfTheKeysTheShellWatches) {
  const std::pair<Scancode, uint8_t> cases[] = {
      {4, 'A'},        {29, 'Z'},         {30, '1'},         {39, '0'},      {40, VK_RETURN},
      {41, VK_ESCAPE}, {58, VK_F1},       {67, VK_F10},      {69, VK_F12},   {72, VK_PAUSE},
      {88, VK_RETURN}, {224, VK_CONTROL}, {228, VK_CONTROL}, {226, VK_MENU}, {230, VK_MENU},
      {225, VK_SHIFT}, {229, VK_SHIFT},   {98, VK_NUMPAD0},  {80, VK_LEFT},  {53, VK_OEM_3},
  };
  for (const auto& [scancode, virtualKey] : cases) {
    SCOPED_TRACE(scancode);
    // Ends the test on a missing key, because the next line dereferences the pointer.
    ASSERT_NE(KeyCodeTable::FromScancode(scancode), nullptr);
    EXPECT_EQ(KeyCodeTable::FromScancode(scancode)->virtualKey, virtualKey);
  }
  EXPECT_TRUE(KeyCodeTable::FromScancode(228)->extended);   // right Ctrl
  EXPECT_FALSE(KeyCodeTable::FromScancode(224)->extended);  // left Ctrl
  EXPECT_EQ(KeyCodeTable::FromVirtualKey(VK_ESCAPE)->scancode, 41);
  EXPECT_EQ(KeyCodeTable::FromVirtualKey(VK_CONTROL)->scancode, 224);  // the first of the pair
}

TEST(KeyCodeTableTest, UnknownCodesHaveNoEntryAndNoVirtualKeyReachesTheEndOfTheKeyTable) {
  EXPECT_EQ(KeyCodeTable::FromScancode(0), nullptr);
  EXPECT_EQ(KeyCodeTable::FromScancode(3), nullptr);
  EXPECT_EQ(KeyCodeTable::FromScancode(511), nullptr);
  // 0 marks a numbering that lacks the key, so looking it up must not match such an entry.
  EXPECT_EQ(KeyCodeTable::FromDirectInput(0), nullptr);
  EXPECT_EQ(KeyCodeTable::FromDirectInput(0xFF), nullptr);
  EXPECT_EQ(KeyCodeTable::FromVirtualKey(0), nullptr);

  std::set<Scancode> seen;
  for (const KeyCodes& entry : KeyCodeTable::Entries()) {
    EXPECT_TRUE(seen.insert(entry.scancode).second) << entry.scancode;
    EXPECT_LT(entry.virtualKey, VK_NONE) << entry.scancode;  // the shell's key table has 255 entries
    EXPECT_EQ(entry.hidUsage, entry.scancode < 256 ? entry.scancode : 0) << entry.scancode;
    // Compares addresses: the lookup must return the table's own element, not an equal copy.
    EXPECT_EQ(KeyCodeTable::FromScancode(entry.scancode), &entry);
  }
}

}  // namespace
