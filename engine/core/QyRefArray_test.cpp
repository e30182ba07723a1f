/*
 * Checks the array's growth, reference counting, release and bounds assertion with nodes that
 * record what happens to them. Tests that read a node after the array has let go keep their own
 * handle to it, so its count returns to 1 instead of the node being destroyed. Where no handle is
 * kept, a counter outside the node records the destruction.
 */
#include "engine/core/QyRefArray.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Counts its detaches and notes its destruction.
class CountingNode : public QyNodeBase {
 public:
  explicit CountingNode(int* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~CountingNode() override {
    if (m_destroyed) ++*m_destroyed;
  }
  // Does not call the base's Detach, so the node only counts the call.
  int Detach() override {
    ++detaches;
    return 1;
  }
  int detaches = 0;

 private:
  int* m_destroyed;
};

TEST(QyRefArrayTest, GrowthSequence) {
  QyRefArray a;
  std::vector<int32_t> capacities;
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(a.Add(nullptr), i);
    if (capacities.empty() || capacities.back() != a.GetCapacity()) capacities.push_back(a.GetCapacity());
  }
  // Past 4, each growth adds half, rounded down: 9 + 4 = 13, and the 14th element forces 13 + 6 =
  // 19.
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 6, 9, 13, 19}));
  EXPECT_EQ(a.GetCount(), 14);
}

TEST(QyRefArrayTest, ElementsHoldReferencesUntilReleased) {
  auto* heapNode = new CountingNode;
  CountingNode& node = *heapNode;
  QyNodePtr keep(heapNode);  // the test's own reference
  QyRefArray a;
  a.Init(2);
  EXPECT_EQ(a.GetCapacity(), 2);
  EXPECT_EQ(a.GetCount(), 0);
  a.Add(&node);
  a.Add(nullptr);  // stored, no reference
  a.Add(&node);
  // One from keep and one for each of the two stored pointers.
  EXPECT_EQ(node.GetRefCount(), 3);
  EXPECT_EQ(a[1], nullptr);
  EXPECT_EQ(a[2], &node);
  a.ReleaseAll();
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_GT(a.GetCapacity(), 0);
  EXPECT_EQ(node.GetRefCount(), 1);
  a.Add(&node);
  a.Destroy();
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(node.GetRefCount(), 1);
}

TEST(QyRefArrayTest, LastReferenceInArrayDestroysNodeOnRelease) {
  int destroyed = 0;
  {
    QyRefArray a;
    a.Add(new CountingNode(&destroyed));
    a.Add(new CountingNode(&destroyed));
    EXPECT_EQ(destroyed, 0);
  }  // the destructor releases
  EXPECT_EQ(destroyed, 2);
}

TEST(QyRefArrayTest, DetachAllDetachesEveryNodeThenDestroys) {
  auto* heapA = new CountingNode;
  auto* heapB = new CountingNode;
  CountingNode& a = *heapA;
  CountingNode& b = *heapB;
  QyNodePtr keepA(heapA);
  QyNodePtr keepB(heapB);
  QyRefArray array;
  array.Add(&a);
  array.Add(nullptr);
  array.Add(&b);
  array.DetachAll();
  EXPECT_EQ(a.detaches, 1);
  EXPECT_EQ(b.detaches, 1);
  EXPECT_EQ(array.GetCount(), 0);
  EXPECT_EQ(array.GetCapacity(), 0);
  EXPECT_EQ(a.GetRefCount(), 1);
}

TEST(QyRefArrayTest, IndexOutOfRangeIsFatal) {
  ScopedThrowingFatalReporter reporter;
  QyRefArray a;
  a.Init(4);
  // Init(4) sets only the capacity; the count is still 0, so even index 0 is out of range.
  EXPECT_THROW((void)a.GetAt(0), QyFatalException);
}

}  // namespace
