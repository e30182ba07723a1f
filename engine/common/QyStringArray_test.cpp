/*
 * Checks counts, capacities and sharing of the string array through its public calls. Shared
 * strings serve as probes: a slot that shares a buffer raises that string's reference count, and
 * equal GetText pointers show that no characters were copied. Only the index test installs a
 * reporter, so that it can expect an exception.
 */
#include "engine/common/QyStringArray.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(QyStringArrayTest, GrowthStepIsAtLeastEight) {
  QyStringArray zero(0, 0);
  EXPECT_EQ(zero.GetGrowthStep(), 8);
  QyStringArray twenty(0, 20);
  EXPECT_EQ(twenty.GetGrowthStep(), 20);
  QyStringArray initial(3, 0);
  EXPECT_EQ(initial.GetCount(), 3);
  EXPECT_EQ(initial.GetCapacity(), 3);
}

TEST(QyStringArrayTest, SetAtGrowFillsGapWithEmptySlots) {
  QyStringArray a;
  QyString s("name");
  a.SetAtGrow(5, s);
  EXPECT_EQ(a.GetCount(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(a[i].HasBuffer());
  EXPECT_EQ(a[5].GetText(), s.GetText());
  EXPECT_EQ(s.GetRefCount(), 2u);
}

TEST(QyStringArrayTest, GrowthFollowsStepOrEighthOfCount) {
  QyStringArray a(0, 8);
  a.Add(QyString("0"));
  EXPECT_EQ(a.GetCapacity(), 1);  // first storage is exact
  a.Add(QyString("1"));
  EXPECT_EQ(a.GetCapacity(), 9);

  QyStringArray b;
  // The constructor raises a step of 0 to 8, so growth by an eighth is reached only through
  // SetSize.
  b.SetSize(100, 0);  // exact first storage, step 0 from now on
  b.Add(QyString("x"));
  EXPECT_EQ(b.GetCapacity(), 112);  // 100 + 100 / 8
  QyStringArray c;
  c.SetSize(8, 0);
  c.Add(QyString("x"));
  EXPECT_EQ(c.GetCapacity(), 12);  // at least 4
  QyStringArray d;
  d.SetSize(20000, 0);
  d.Add(QyString("x"));
  EXPECT_EQ(d.GetCapacity(), 21024);  // at most 1024
  QyStringArray e(0, 8);
  e.SetSize(2);
  // Capacity 2 plus step 8 gives 10, too few for 50, so the count itself becomes the capacity.
  e.SetSize(50);  // more than one step: exactly the count
  EXPECT_EQ(e.GetCapacity(), 50);
}

TEST(QyStringArrayTest, GrowthMovesStringsWithoutChangingCounts) {
  QyStringArray a;
  QyString s("shared");
  for (int i = 0; i < 40; ++i) a.Add(s);
  // One reference is s itself, the other 40 are the slots.
  EXPECT_EQ(s.GetRefCount(), 41u);
  a.SetSize(10);
  EXPECT_EQ(s.GetRefCount(), 11u);
  EXPECT_EQ(a.GetCount(), 10);
  // The capacity is still 41, so this growth reuses slots that held "shared" before the shrink.
  a.SetSize(20);
  EXPECT_FALSE(a[15].HasBuffer());
  a.Clear();
  EXPECT_EQ(s.GetRefCount(), 1u);
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(a.GetGrowthStep(), 8);
}

TEST(QyStringArrayTest, AssignSharesEveryString) {
  QyStringArray a;
  a.Add(QyString("a"));
  a.Add(QyString("b"));
  QyStringArray b;
  b.Add(QyString("old"));
  b.Add(QyString("old"));
  b.Add(QyString("old"));
  b.Assign(a);
  EXPECT_EQ(b.GetCount(), 2);
  EXPECT_EQ(b[0].GetText(), a[0].GetText());
  EXPECT_EQ(a[1].GetRefCount(), 2u);
}

TEST(QyStringArrayTest, AddOfOwnElementSurvivesGrowth) {
  QyStringArray a(0, 8);
  a.Add(QyString("first"));
  // The storage is full at capacity 1, so Add must replace the block that its own argument refers
  // to.
  a.Add(a[0]);
  EXPECT_TRUE(a[1].EqualsText("first"));
}

TEST(QyStringArrayTest, IndexOutOfRangeIsFatal) {
  ScopedThrowingFatalReporter reporter;
  QyStringArray a;
  EXPECT_THROW((void)a.GetAt(0), QyFatalException);
}

}  // namespace
