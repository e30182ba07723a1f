#include "engine/core/QyNodePtrArray.h"

#include <gtest/gtest.h>

namespace {

TEST(QyNodePtrArrayTest, HandlesKeepReferencesThroughGrowthAndClear) {
  auto* heapNode = new QyNodeBase;
  QyNodeBase& node = *heapNode;
  QyNodePtr keep(heapNode);  // released (and the node deleted) at the end
  {
    QyNodePtrArray a;
    for (int i = 0; i < 40; ++i) a.Add(&node);  // grows 16, 25, 38, 58
    EXPECT_EQ(a.GetCapacity(), 58u);
    EXPECT_EQ(node.GetRefCount(), 41);
    a.Add(static_cast<QyNodeBase*>(nullptr));
    EXPECT_FALSE(a[40]);
    EXPECT_EQ(a.RemoveSwap(QyNodePtr(&node)), 41u);
    EXPECT_EQ(node.GetRefCount(), 40);
    EXPECT_FALSE(a[0]);  // the last (empty) handle moved into its place
    a.Clear();
    EXPECT_EQ(node.GetRefCount(), 1);
    a.Add(&node);
  }
  EXPECT_EQ(node.GetRefCount(), 1);
}

}  // namespace
