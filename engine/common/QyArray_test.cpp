/*
 * Checks the growable array through its public methods: how capacity and step evolve, what removal
 * and reserving leave in unused slots, and who frees elements and storage. Slots beyond the count
 * are read through GetData, because the index operator asserts against the count.
 */
#include "engine/common/QyArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Each growth adds the step and then derives the next one from the new capacity: 16 gives step 9,
// so 25; 25 gives step 13, so 38. The 300 elements end in a capacity of 301.
TEST(QyArrayTest, GrowthSequenceFromStep16) {
  QyArray<int*> a;
  EXPECT_EQ(a.GetGrowthStep(), 16u);
  std::vector<uint32_t> capacities;
  uint32_t last = 0;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(a.Add(nullptr), static_cast<uint32_t>(i));
    if (a.GetCapacity() != last) capacities.push_back(last = a.GetCapacity());
  }
  const std::vector<uint32_t> expected = {16, 25, 38, 58, 88, 133, 200, 301};
  EXPECT_EQ(capacities, expected);
  EXPECT_EQ(a.GetGrowthStep(), 301u / 2 + 1);
}

TEST(QyArrayTest, GrowthStepIsClampedAndFlagsKept) {
  // 131,070 / 2 + 1 = 65,536 no longer fits 16 bits: the step stays 65,535.
  QyArray<uint8_t> a(16, kQyArrayOwnsElements);
  // Reserve leaves the step at 16, so the next growth is a small one that lands exactly on the
  // capacity whose half no longer fits.
  a.Reserve(131054);
  for (uint32_t i = 0; i < 131054; ++i) a.Add(1);
  a.Add(2);  // grows by 16 to 131,070
  EXPECT_EQ(a.GetCapacity(), 131070u);
  EXPECT_EQ(a.GetGrowthStep(), 65535u);
  EXPECT_EQ(a.GetFlags() & ~0xFFFFu, uint32_t{kQyArrayOwnsElements});
  for (uint32_t i = a.GetCount(); i < 131071; ++i) a.Add(3);  // the next growth writes inside
  EXPECT_EQ(a.GetCapacity(), 131070u + 65535u);
  EXPECT_EQ(a[131070], 3);

  // A step of 0 is raised to 1; otherwise a full array would grow by nothing and Add would write
  // past its storage.
  QyArray<int> zero(0);
  EXPECT_EQ(zero.GetGrowthStep(), 1u);
  zero.Add(7);
  EXPECT_EQ(zero.GetCapacity(), 1u);
}

TEST(QyArrayTest, ReserveKeepsElementsAndZeroesTheRest) {
  QyArray<int> a;
  a.Add(1);
  a.Add(2);
  a.Reserve(40);
  EXPECT_EQ(a.GetCapacity(), 40u);
  EXPECT_EQ(a.GetCount(), 2u);
  EXPECT_EQ(a[1], 2);
  for (uint32_t i = 2; i < 40; ++i) EXPECT_EQ(a.GetData()[i], 0);
  // A request below the capacity is ignored; Reserve never shrinks.
  a.Reserve(10);
  EXPECT_EQ(a.GetCapacity(), 40u);
}

TEST(QyArrayTest, RemoveSwapMovesLastElement) {
  QyArray<int> a;
  for (int v : {10, 20, 30, 20}) a.Add(v);
  EXPECT_EQ(a.RemoveSwap(99), 4u);
  EXPECT_EQ(a.GetCount(), 4u);
  EXPECT_EQ(a.RemoveSwap(20), 4u);
  EXPECT_EQ(a.GetCount(), 3u);
  EXPECT_EQ(a[1], 20);  // the last 20 moved into the first one's place
  EXPECT_EQ(a.GetData()[3], 0);
  // Now 30, the last element, fills index 1 and its old slot is reset to 0.
  EXPECT_EQ(a.RemoveSwap(20), 3u);
  EXPECT_EQ(a.GetCount(), 2u);
  EXPECT_EQ(a.GetData()[2], 0);
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(a[1], 30);
}

// Counts destructions in an outside counter, which must outlive the object.
struct Counted {
  explicit Counted(int* deaths) : m_deaths(deaths) {}
  virtual ~Counted() { ++*m_deaths; }
  int* m_deaths;
};

TEST(QyArrayTest, ClearDeletesOnlyOwnedElements) {
  int deaths = 0;
  {
    QyArray<Counted*> owning(16, kQyArrayOwnsElements);
    owning.Add(new Counted(&deaths));
    owning.Add(nullptr);
    owning.Add(new Counted(&deaths));
    owning.Clear();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(owning.GetCount(), 0u);
    EXPECT_EQ(owning.GetCapacity(), 0u);
    EXPECT_EQ(owning.GetData(), nullptr);
    // Clear keeps the ownership flag, so this later element is still deleted by the array's
    // destructor.
    owning.Add(new Counted(&deaths));
  }
  EXPECT_EQ(deaths, 3);  // the destructor clears

  Counted kept(&deaths);
  QyArray<Counted*> plain;
  plain.Add(&kept);
  plain.Clear();
  EXPECT_EQ(deaths, 3);
  plain.Add(new Counted(&deaths));
  // DeleteAll deletes the elements even though this array does not own them.
  plain.DeleteAll();
  EXPECT_EQ(deaths, 4);
  EXPECT_EQ(plain.GetCapacity(), 0u);
}

TEST(QyArrayTest, ForeignStorageIsNeverFreed) {
  // Lies on the stack, so freeing it with delete[] would be undefined behaviour.
  int image[4] = {1, 2, 3, 0};
  QyArray<int> a;
  a.AttachStorage(image, 3, 4);
  EXPECT_EQ(a.GetFlags() & kQyArrayForeignStorage, uint32_t{kQyArrayForeignStorage});
  EXPECT_EQ(a[2], 3);
  a.Clear();
  EXPECT_EQ(a.GetCount(), 0u);
  EXPECT_EQ(a.GetCapacity(), 0u);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(image[0], 1);

  QyArray<int> b;
  b.AttachStorage(image, 4, 4);
  b.Add(5);  // grows into its own storage, which it frees as usual
  EXPECT_EQ(b.GetFlags() & kQyArrayForeignStorage, 0u);
  EXPECT_NE(b.GetData(), image);
  EXPECT_EQ(b[3], 0);
  EXPECT_EQ(b[4], 5);
  b.FreeStorage();
  EXPECT_EQ(b.GetCount(), 0u);
}

TEST(QyArrayTest, AddOfOwnElementSurvivesGrowth) {
  QyArray<std::vector<int>> a(1);
  a.Add(std::vector<int>{1, 2, 3});
  // The step is still 1 (1 / 2 + 1), so the array is full and the argument refers into storage
  // that growing frees; Add has to copy it first.
  a.Add(a[0]);
  EXPECT_EQ(a[1].size(), 3u);
}

TEST(QyArrayTest, IndexOutOfRangeIsFatal) {
  ScopedThrowingFatalReporter reporter;
  QyArray<int> a;
  a.Add(1);
  // Slot 1 exists, as the capacity is 16, but the check is against the count of 1.
  EXPECT_THROW((void)a[1], QyFatalException);
}

}  // namespace
