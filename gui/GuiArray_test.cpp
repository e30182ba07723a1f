/*
 * Checks how a GuiArray grows, shrinks and keeps its elements in separately held cells. The first
 * test fills an array past its first capacity and compares element addresses, the second runs
 * single Grow requests from a table, and the third follows one array through removal, clearing and
 * reuse, so its steps depend on their order.
 */
#include "gui/GuiArray.h"

#include <gtest/gtest.h>

#include "gui/GString.h"

namespace {

TEST(GuiArrayTest, GrowsFromEightToSixteenAndCellsNeverMove) {
  Gui::GuiArray<Gui::GString<char>> names;
  EXPECT_EQ(names.GetCapacity(), 0u);
  // This reference is kept across the growth to 16 and the Prepend below; it would dangle if
  // elements were stored by value in one block.
  Gui::GString<char>& first = names.Append(Gui::GString<char>("n0"));
  EXPECT_EQ(names.GetCapacity(), 8u);
  for (int i = 1; i < 8; ++i) names.Append(Gui::GString<char>(("n" + std::to_string(i)).c_str()));
  EXPECT_EQ(names.GetCapacity(), 8u);
  names.Append(Gui::GString<char>("n8"));  // the ninth
  EXPECT_EQ(names.GetCapacity(), 16u);
  EXPECT_EQ(&names[0], &first);
  EXPECT_STREQ(first.c_str(), "n0");
  // Inserting at the front moves pointers, not cells.
  Gui::GString<char>& front = names.Prepend(Gui::GString<char>("front"));
  EXPECT_EQ(&names[0], &front);
  EXPECT_EQ(&names[1], &first);
  EXPECT_EQ(names.GetCount(), 10u);
}

TEST(GuiArrayTest, GrowRequests) {
  struct Case {
    std::uint32_t capacity;  // before
    std::int32_t request;
    std::uint32_t expected;
  } cases[] = {{0, -1, 8}, {0, 0, 8}, {0, 256, 256}, {0, 1, 1}, {8, 3, 16}, {8, 20, 20}, {1, -1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    Gui::GuiArray<int> values;
    // An empty array takes a positive request exactly, which is how the starting capacity is set
    // up; a full doubling applies from there, so 8 with request 3 gives 16.
    if (c.capacity) values.Grow(static_cast<std::int32_t>(c.capacity));
    ASSERT_EQ(values.GetCapacity(), c.capacity);
    values.Grow(c.request);
    EXPECT_EQ(values.GetCapacity(), c.expected);
  }
}

TEST(GuiArrayTest, RemoveAtRefillsTheTopAndKeepsTheCapacity) {
  Gui::GuiArray<int> values;
  values.Append(10);
  values.Append(20);
  values.Append(30);
  int* second = values.GetCell(1);
  values.RemoveAt(0);
  EXPECT_EQ(values.GetCount(), 2u);
  EXPECT_EQ(values.GetCapacity(), 8u);
  EXPECT_EQ(values.GetCell(0), second);
  EXPECT_EQ(values[0], 20);
  EXPECT_EQ(values[1], 30);
  // Covers all 8 slots, not just the 2 in use: the slot freed by RemoveAt must hold a cell again.
  for (std::uint32_t i = 0; i < values.GetCapacity(); ++i) EXPECT_NE(values.GetCell(i), nullptr);
  // Out of range does nothing; Remove takes the first equal element.
  values.RemoveAt(5);
  EXPECT_EQ(values.GetCount(), 2u);
  values.Append(20);
  // The array is 20, 30, 20 here, so taking the first match leaves 30, 20.
  EXPECT_TRUE(values.Remove(20));
  EXPECT_EQ(values[0], 30);
  EXPECT_EQ(values[1], 20);
  EXPECT_FALSE(values.Remove(99));
  values.Clear();
  EXPECT_EQ(values.GetCapacity(), 0u);
  EXPECT_EQ(values.GetCount(), 0u);
  // AddDefault takes the spare cell as it is.
  values.AddDefault() = 7;
  EXPECT_EQ(values[0], 7);
}

}  // namespace
