/*
 * Checks growth by doubling and the destruction of elements in the pointer array, using a type
 * that counts its destructor calls.
 */
#include "xq/containers/XQPtrArray.h"

#include <gtest/gtest.h>

namespace {

struct Counted {
  explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
  virtual ~Counted() { ++*m_destroyed; }
  int* m_destroyed;
};

TEST(XQPtrArrayTest, AccessBeyondCountGrowsByDoubling) {
  XQPtrArray<Counted> array;
  array.Grow(0);
  EXPECT_EQ(array.GetCapacity(), 1u);
  array.Grow(4);
  EXPECT_EQ(array.GetCapacity(), 8u);
  EXPECT_EQ(array.GetCount(), 0u);
  int destroyed = 0;
  Counted* first = new Counted(&destroyed);
  array.Append(first);
  // Index 20 doubles the capacity from 8 past 16 to 32 and makes the count 21, leaving slots 1 to
  // 19 null.
  array[20] = new Counted(&destroyed);
  EXPECT_EQ(array.GetCount(), 21u);
  EXPECT_EQ(array.GetCapacity(), 32u);
  EXPECT_EQ(array[0], first);
  EXPECT_EQ(array[5], nullptr);
  array.DeleteAll();
  // Only the two real objects are counted, since deleting a null slot does nothing.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(array.GetCount(), 0u);
  EXPECT_EQ(array.GetCapacity(), 0u);
}

}  // namespace
