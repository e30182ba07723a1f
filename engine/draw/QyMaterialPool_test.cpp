/*
 * Tests the frame-by-frame recycling of pooled materials: how long a borrowed node stays out,
 * growth past the pre-allocated count, trimming of idle nodes and the walk over all lists. Each
 * `Recycle` call stands for one frame step.
 */
#include "engine/draw/QyMaterialPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(QyMaterialPoolTest, BorrowedNodesComeBackTwoFramesLater) {
  QyMaterialPool pool;
  pool.Init(2);
  EXPECT_EQ(pool.GetIdleLimit(), 0u);
  QyPooledMaterial* first = pool.Get();
  EXPECT_NE(first->GetBaseFlags() & 0x10u, 0u);
  pool.Recycle();  // first is now on the previous frame's list
  QyPooledMaterial* second = pool.Get();
  EXPECT_NE(second, first);
  pool.Recycle();  // first two frames old, second one
  EXPECT_EQ(pool.GetInUseCount(), 2u);
  pool.Recycle();  // first back in the free list's front
  EXPECT_EQ(pool.GetInUseCount(), 1u);
  // The free list holds only `first`, as `second` is still in use, so this request reuses it and
  // the total stays 2.
  EXPECT_EQ(pool.Get(), first);
  EXPECT_EQ(pool.GetTotalCount(), 2u);
}

TEST(QyMaterialPoolTest, GrowsPastItsStartAndKeepsTheExtraNodes) {
  QyMaterialPool pool;
  pool.Init();
  std::vector<QyPooledMaterial*> taken;
  // Nothing is recycled in this loop, so the last five requests find the free list empty and
  // allocate.
  for (std::uint32_t i = 0; i < QyMaterialPool::INITIAL_NODES + 5; ++i) taken.push_back(pool.Get());
  EXPECT_EQ(pool.GetTotalCount(), QyMaterialPool::INITIAL_NODES + 5);
  EXPECT_EQ(pool.GetLastHandedOut(), taken.back());
  for (int frame = 0; frame < 3; ++frame) pool.Recycle();
  EXPECT_EQ(pool.GetInUseCount(), 0u);
  EXPECT_EQ(pool.GetTotalCount(), QyMaterialPool::INITIAL_NODES + 5);
}

TEST(QyMaterialPoolTest, IdleTailsBeyondANonZeroLimitAreReleased) {
  QyMaterialPool pool;
  pool.Init(3);
  // Must follow `Init`, which sets the limit to 0 and would undo it.
  pool.SetIdleLimit(1);
  pool.Recycle();  // tail age 1
  EXPECT_EQ(pool.GetTotalCount(), 3u);
  pool.Recycle();  // age 2: released; the new tail is 0
  EXPECT_EQ(pool.GetTotalCount(), 2u);
}

TEST(QyMaterialPoolTest, EveryNodeIsVisitedOnceWhetherFreeOrInUse) {
  QyMaterialPool pool;
  pool.Init(4);
  QyPooledMaterial* old = pool.Get();
  pool.Recycle();
  QyPooledMaterial* recent = pool.Get();
  std::set<QyPooledMaterial*> seen;
  int visits = 0;
  // The four nodes lie on three lists: two free, `old` on the previous frame's and `recent` on the
  // current one's. The visit count exposes a repeated node, the set a missed one.
  pool.ForEach([&](QyPooledMaterial& node) {
    seen.insert(&node);
    ++visits;
  });
  EXPECT_EQ(visits, 4);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen.count(old), 1u);
  EXPECT_EQ(seen.count(recent), 1u);
  pool.DestroyAll();
  EXPECT_EQ(pool.GetTotalCount(), 0u);
  EXPECT_EQ(pool.GetLastHandedOut(), nullptr);
}

}  // namespace
