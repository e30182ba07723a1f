/*
 * Checks that the array grows by doubling, fills new slots with fresh cells, and moves only the
 * table of pointers, so element addresses survive growth.
 */
#include "xq/containers/CellArray.h"

#include <gtest/gtest.h>

#include "xq/containers/XQString.h"

namespace {

TEST(CellArrayTest, ReserveAndAppendDoubleAndFillEverySlot) {
  CellArray<int> array;
  // The argument is an index, not a size: capacity 4 would not hold index 4, so doubling goes on
  // to 8.
  array.Reserve(4);
  EXPECT_EQ(array.GetCapacity(), 8u);
  EXPECT_EQ(array.GetCount(), 0u);
  for (int i = 0; i < 8; ++i) array.Append(i * 10);
  int* eighth = &array[7];
  array.Append(80);
  EXPECT_EQ(array.GetCapacity(), 16u);
  EXPECT_EQ(array.GetCount(), 9u);
  EXPECT_EQ(&array[7], eighth);  // cells keep their place
  EXPECT_EQ(array[8], 80);
  EXPECT_EQ(array[15], 0);  // slots 9..15 hold new cells
  array.Clear();
  EXPECT_EQ(array.GetCapacity(), 0u);
  EXPECT_EQ(array.GetCount(), 0u);
}

TEST(CellArrayTest, StringCellsStartWithoutTextAndAreFreed) {
  struct Pair {
    XQString key;
    XQString value;
  };
  CellArray<Pair> pairs;
  pairs.Append(Pair{XQString("data"), XQString("C:\\Game")});
  pairs.Append(Pair{XQString("logic"), XQString()});
  EXPECT_EQ(pairs.GetCapacity(), 2u);
  EXPECT_STREQ(pairs[1].key.GetText(), "logic");
  EXPECT_EQ(pairs[1].value.GetText(), nullptr);
  // Index 2 is outside capacity 2, so the table doubles to 4 and slot 3 gets a cell too, although
  // the count stays 2.
  pairs.Reserve(2);
  EXPECT_EQ(pairs[3].key.GetText(), nullptr);
}

}  // namespace
