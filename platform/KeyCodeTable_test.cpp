#include "platform/KeyCodeTable.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/VirtualKeys.h"

using namespace platform;

namespace {

// The DirectInput code -> USB HID usage pairs the engine's keyboard reads by.
const std::pair<int, int> kDirectInputToUsage[] = {
    {1, 41},    {2, 30},   {3, 31},   {4, 32},    {5, 33},    {6, 34},    {7, 35},    {8, 36},   {9, 37},
    {10, 38},   {11, 39},  {12, 45},  {13, 46},   {14, 42},   {15, 43},   {16, 20},   {17, 26},  {18, 8},
    {19, 21},   {20, 23},  {21, 28},  {22, 24},   {23, 12},   {24, 18},   {25, 19},   {26, 47},  {27, 48},
    {28, 40},   {29, 224}, {30, 4},   {31, 22},   {32, 7},    {33, 9},    {34, 10},   {35, 11},  {36, 13},
    {37, 14},   {38, 15},  {39, 51},  {40, 52},   {41, 53},   {42, 225},  {43, 50},   {44, 29},  {45, 27},
    {46, 6},    {47, 25},  {48, 5},   {49, 17},   {50, 16},   {51, 54},   {52, 55},   {53, 56},  {54, 229},
    {55, 85},   {56, 226}, {57, 44},  {58, 57},   {59, 58},   {60, 59},   {61, 60},   {62, 61},  {63, 62},
    {64, 63},   {65, 64},  {66, 65},  {67, 66},   {68, 67},   {69, 83},   {70, 71},   {71, 95},  {72, 96},
    {73, 97},   {74, 86},  {75, 92},  {76, 93},   {77, 94},   {78, 87},   {79, 89},   {80, 90},  {81, 91},
    {82, 98},   {83, 99},  {86, 100}, {87, 68},   {88, 69},   {156, 88},  {157, 228}, {181, 84}, {183, 70},
    {184, 230}, {197, 72}, {199, 74}, {200, 82},  {201, 75},  {203, 80},  {205, 79},  {207, 77}, {208, 81},
    {209, 78},  {210, 73}, {211, 76}, {219, 227}, {220, 231}, {221, 101},
};

TEST(KeyCodeTableTest, DirectInputCodesAndUsagesPairUpAsTheEngineReadsThem) {
  ASSERT_EQ(std::size(kDirectInputToUsage), 105u);
  for (const auto& [directInput, usage] : kDirectInputToUsage) {
    SCOPED_TRACE(directInput);
    // The key with that usage carries that DirectInput code...
    const KeyCodes* byUsage = KeyCodeTable::FromScancode(static_cast<Scancode>(usage));
    ASSERT_NE(byUsage, nullptr);
    EXPECT_EQ(byUsage->hidUsage, usage);
    EXPECT_EQ(byUsage->directInput, directInput);
    // ...and every key with that DirectInput code is the same key to the engine.
    const KeyCodes* byCode = KeyCodeTable::FromDirectInput(static_cast<uint8_t>(directInput));
    ASSERT_NE(byCode, nullptr);
    EXPECT_EQ(byCode->directInput, directInput);
  }
  // The ISO keyboard's key beside Return shares the US backslash key's code.
  EXPECT_EQ(KeyCodeTable::FromScancode(49)->directInput, 43);
}

TEST(KeyCodeTableTest, VirtualKeysOfTheKeysTheShellWatches) {
  const std::pair<Scancode, uint8_t> cases[] = {
      {4, 'A'},        {29, 'Z'},         {30, '1'},         {39, '0'},      {40, VK_RETURN},
      {41, VK_ESCAPE}, {58, VK_F1},       {67, VK_F10},      {69, VK_F12},   {72, VK_PAUSE},
      {88, VK_RETURN}, {224, VK_CONTROL}, {228, VK_CONTROL}, {226, VK_MENU}, {230, VK_MENU},
      {225, VK_SHIFT}, {229, VK_SHIFT},   {98, VK_NUMPAD0},  {80, VK_LEFT},  {53, VK_OEM_3},
  };
  for (const auto& [scancode, virtualKey] : cases) {
    SCOPED_TRACE(scancode);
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
  EXPECT_EQ(KeyCodeTable::FromDirectInput(0), nullptr);
  EXPECT_EQ(KeyCodeTable::FromDirectInput(0xFF), nullptr);
  EXPECT_EQ(KeyCodeTable::FromVirtualKey(0), nullptr);

  std::set<Scancode> seen;
  for (const KeyCodes& entry : KeyCodeTable::Entries()) {
    EXPECT_TRUE(seen.insert(entry.scancode).second) << entry.scancode;
    EXPECT_LT(entry.virtualKey, VK_NONE) << entry.scancode;  // the shell's key table has 255 entries
    EXPECT_EQ(entry.hidUsage, entry.scancode < 256 ? entry.scancode : 0) << entry.scancode;
    EXPECT_EQ(KeyCodeTable::FromScancode(entry.scancode), &entry);
  }
}

}  // namespace
