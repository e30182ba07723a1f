/*
 * Drives the pool through made-up frames, where Acquire stands for a pass and Recycle for the end
 * of a frame. The tests read the pool's public lists and counters directly, and CountedNode adds a
 * count of live nodes that does not depend on the pool's own bookkeeping. The fixture destroys the
 * pool's items after each test and expects that count to be back at zero.
 */
#include "engine/core/Qy_TResourcePool.h"

#include <gtest/gtest.h>

namespace {

/// A node that counts how many of its kind are alive.
class CountedNode : public QyNodeBase {
 public:
  CountedNode() { ++ms_iAlive; }
  ~CountedNode() override { --ms_iAlive; }
  static int ms_iAlive;
};

int CountedNode::ms_iAlive = 0;

using Pool = Qy_TResourcePool<CountedNode>;

class Qy_TResourcePoolTest : public ::testing::Test {
 protected:
  ~Qy_TResourcePoolTest() override {
    // Called here and not left to the pool's destructor, which runs only after this body, too late
    // for the check below.
    pool.DestroyAll();
    EXPECT_EQ(CountedNode::ms_iAlive, 0);
  }
  Pool pool;
};

TEST_F(Qy_TResourcePoolTest, FirstAcquireCreatesAFlaggedItemHeldByThePool) {
  Pool::Item* item = pool.Acquire();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(pool.m_numCreated, 1u);
  EXPECT_EQ(pool.m_numInUse, 1u);
  // The one reference is the pool's own; Acquire adds none for the caller.
  EXPECT_EQ(item->GetRefCount(), 1);
  EXPECT_NE(item->GetBaseFlags() & QY_BASEFLAG_POOLED, 0u);
  EXPECT_EQ(pool.m_lastAcquired, item);
  EXPECT_EQ(item->m_poolIdleFrames, 0u);
}

TEST_F(Qy_TResourcePoolTest, ThreeAcquiresInOneFrameStackGenerationZeroNewestFirst) {
  Pool::Item* a = pool.Acquire();
  Pool::Item* b = pool.Acquire();
  Pool::Item* c = pool.Acquire();
  EXPECT_EQ(pool.m_genCount[0], 3u);
  EXPECT_EQ(pool.m_genHead[0], c);
  EXPECT_EQ(c->m_poolNext, b);
  EXPECT_EQ(b->m_poolNext, a);
  // New items go in at the head, and the tail is set only when the generation was empty, so it
  // stays on the first item.
  EXPECT_EQ(pool.m_genTail[0], a);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
}

TEST_F(Qy_TResourcePoolTest, AnItemComesBackOnlyAfterThreeRecycles) {
  Pool::Item* first = pool.Acquire();
  for (int frame = 0; frame < 2; ++frame) {
    pool.Recycle();
    EXPECT_EQ(pool.m_freeHead, nullptr) << "frame " << frame;
    // A pass in the next frames needs a node of its own.
    Pool::Item* other = pool.Acquire();
    EXPECT_NE(other, first);
  }
  EXPECT_EQ(pool.m_numCreated, 3u);
  pool.Recycle();
  EXPECT_EQ(pool.m_freeHead, first);
  // Three were in use; the third recycle returned the first item and left the two later ones in
  // generations 1 and 2.
  EXPECT_EQ(pool.m_numInUse, 2u);
  EXPECT_EQ(pool.Acquire(), first);
  EXPECT_EQ(pool.m_numCreated, 3u);
}

TEST_F(Qy_TResourcePoolTest, ASteadyNumberOfPassesReachesASteadyPoolSize) {
  for (int frame = 0; frame < 50; ++frame) {
    pool.Acquire();
    pool.Acquire();
    pool.Recycle();
  }
  // Frames 0 to 2 make two items each. From frame 3 on, the pair returned by the last recycle is
  // reused. After the final recycle generations 1 and 2 hold two items each, hence four in use.
  EXPECT_EQ(pool.m_numCreated, 6u);
  EXPECT_EQ(pool.m_numInUse, 4u);
}

TEST_F(Qy_TResourcePoolTest, WithoutAnIdleLimitNothingIsFreed) {
  pool.Acquire();
  for (int frame = 0; frame < 10000; ++frame) pool.Recycle();
  EXPECT_EQ(pool.m_numCreated, 1u);
  EXPECT_EQ(CountedNode::ms_iAlive, 1);
  ASSERT_NE(pool.m_freeTail, nullptr);
  // The third recycle both frees the item and ages it to 1, so 10000 recycles give 10000 - 2 =
  // 9998.
  EXPECT_EQ(pool.m_freeTail->m_poolIdleFrames, 9998u);
}

TEST_F(Qy_TResourcePoolTest, TheTailIsFreedOnceIdleBeyondTheLimitAndOnlyTheTailAges) {
  pool.m_maxIdleFrames = 6000;
  Pool::Item* older = pool.Acquire();
  pool.Recycle();
  Pool::Item* newer = pool.Acquire();
  pool.Recycle();
  pool.Recycle();  // older is free: its idle count is 1
  ASSERT_EQ(pool.m_freeTail, older);
  EXPECT_EQ(older->m_poolIdleFrames, 1u);
  pool.Recycle();  // newer joins at the head; the tail ages
  ASSERT_EQ(pool.m_freeHead, newer);
  EXPECT_EQ(older->m_poolIdleFrames, 2u);
  EXPECT_EQ(newer->m_poolIdleFrames, 0u);
  while (older->m_poolIdleFrames < 6000) pool.Recycle();
  EXPECT_EQ(pool.m_numCreated, 2u);
  pool.Recycle();  // 6001 idle recycles: freed at this check
  EXPECT_EQ(pool.m_numCreated, 1u);
  EXPECT_EQ(CountedNode::ms_iAlive, 1);
  // Removing the tail leaves one free item, which must then be both head and tail.
  EXPECT_EQ(pool.m_freeHead, newer);
  EXPECT_EQ(pool.m_freeTail, newer);
  EXPECT_EQ(newer->m_poolIdleFrames, 0u) << "the new tail starts from its own count";
  pool.Recycle();
  EXPECT_EQ(newer->m_poolIdleFrames, 1u);
}

TEST_F(Qy_TResourcePoolTest, DestroyAllReleasesEveryItemOnEveryList) {
  pool.Acquire();
  pool.Recycle();
  pool.Acquire();
  pool.Recycle();
  pool.Acquire();
  pool.Recycle();
  pool.Recycle();
  pool.Acquire();
  // The fourth Acquire reuses the second item, so only three exist: the first on the free list,
  // the second in generation 0 and the third in generation 2.
  EXPECT_EQ(CountedNode::ms_iAlive, 3);
  pool.DestroyAll();
  EXPECT_EQ(CountedNode::ms_iAlive, 0);
  EXPECT_EQ(pool.m_numCreated, 0u);
  EXPECT_EQ(pool.m_numInUse, 0u);
  EXPECT_EQ(pool.m_freeHead, nullptr);
  EXPECT_EQ(pool.m_lastAcquired, nullptr);
}

}  // namespace
