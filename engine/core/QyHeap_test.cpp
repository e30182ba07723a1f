/*
 * Checks the heap through its counters and through the raw words of its blocks. Apart from the
 * class table, each test builds its own QyHeap, usually on a small arena, so serial numbers and
 * counts start fresh and can be compared with worked values. The helpers step back from a user
 * pointer to the block start, which pins the layout: size word first, serial at 12, front guard at
 * 16, user bytes from 20, back guard in the last four bytes. A request thus grows by 24 bytes,
 * rounded up to a multiple of 8 and at least 32.
 */
#include "engine/core/QyHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Offsets count from the block start, not from the user pointer: offset 16 is the word just before
// the user bytes. The copy through memcpy reads the word without breaking the aliasing rules.
uint32_t BlockWord(const void* user, int offsetFromBlock) {
  uint32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(user) - QyHeap::kUserOffset + offsetFromBlock, 4);
  return v;
}

// The size word also carries the in-use bit, so the mask must come off before sizes are compared.
uint32_t BlockSize(const void* user) {
  return BlockWord(user, 0) & QyHeap::kSizeMask;
}

// The list is the exponent of the smallest power of two that holds the size, plus 32 for the low
// region: 64 gives 6, 65 gives 7, and 65 in the low region gives 7 + 32 = 39.
TEST(QyHeapTest, FreeListClassTable) {
  const struct {
    uint32_t size;
    bool low;
    int list;
  } cases[] = {
      {32, false, 5},  {64, false, 6}, {65, false, 7}, {72, false, 7},        {128, false, 7},
      {129, false, 8}, {64, true, 38}, {65, true, 39}, {1u << 28, false, 28}, {(1u << 28) + 8, true, 61}};
  for (const auto& c : cases) EXPECT_EQ(QyHeap::ListIndex(c.size, c.low), c.list) << c.size;
}

TEST(QyHeapTest, AllocatedBlockLayout) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(4096), 1);
  EXPECT_EQ(heap.GetFreeBytes(), 4096u);
  void* p = heap.Alloc(40);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
  // 40 + 24 = 64, so nothing is added by rounding and the back guard at 60 directly follows the
  // last user byte.
  EXPECT_EQ(BlockWord(p, 0), 64u | QyHeap::kInUseBit);
  EXPECT_EQ(BlockWord(p, 12), 1u);  // serial number
  EXPECT_EQ(BlockWord(p, 16), QyHeap::kFrontGuardInUse);
  EXPECT_EQ(BlockWord(p, 60), QyHeap::kBackGuardInUse);
  EXPECT_EQ(heap.GetBlocksInUse(), 1);
  EXPECT_EQ(heap.GetBytesInUse(), 64u);
  EXPECT_EQ(heap.GetFreeBytes(), 4096u - 64u);
  void* q = heap.Alloc(1);
  EXPECT_EQ(BlockSize(q), 32u);  // the smallest block
  EXPECT_EQ(BlockWord(q, 12), 2u);
}

TEST(QyHeapTest, FreeFillsGuardsAndMovesCounters) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(4096), 1);
  void* p = heap.Alloc(40);  // 64-byte block in the high region
  std::memset(p, 0x11, 40);
  ASSERT_TRUE(heap.Free(p));
  EXPECT_EQ(BlockWord(p, 0), 64u);
  EXPECT_EQ(BlockWord(p, 16), QyHeap::kFreeGuard);
  EXPECT_EQ(BlockWord(p, 60), QyHeap::kFreeGuard);
  EXPECT_EQ(BlockWord(p, 20), 0x11111111u);  // the first user word stays
  // The fill covers block offsets 28 to 59, that is user bytes 8 to 39, and stops short of the
  // back guard.
  for (int i = 28; i < 60; ++i) EXPECT_EQ(static_cast<const uint8_t*>(p)[i - 20], 0xFE) << i;
  EXPECT_EQ(heap.GetFreeListCount(6), 1);
  EXPECT_EQ(heap.GetBlocksInFreeLists(), 1);
  EXPECT_EQ(heap.GetBlocksInUse(), 0);
  EXPECT_EQ(heap.GetBytesInUse(), 0u);
  EXPECT_EQ(heap.GetFreeBytes(), 4096u);

  // 48 + 24 = 72 does not fit the freed 64-byte block, so this one comes from unused space.
  void* q = heap.Alloc(48);  // a 72-byte block: list 7
  ASSERT_TRUE(heap.Free(q));
  EXPECT_EQ(heap.GetFreeListCount(7), 1);
}

TEST(QyHeapTest, LowRegionBlocksUseTheUpperLists) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(4096), 1);
  void* first = heap.Alloc(40, QyHeapRegion::Low);  // at the arena start itself
  void* second = heap.Alloc(40, QyHeapRegion::Low);
  EXPECT_EQ(static_cast<uint8_t*>(first) - QyHeap::kUserOffset, heap.GetArenaStart());
  ASSERT_TRUE(heap.Free(second));
  // List 6 for 64 bytes, plus 32 for the low region.
  EXPECT_EQ(heap.GetFreeListCount(38), 1);
  // Only blocks strictly above the arena start count as inside the low region.
  ASSERT_TRUE(heap.Free(first));
  EXPECT_EQ(heap.GetFreeListCount(6), 1);
}

TEST(QyHeapTest, BlockFreedTwiceIsListedOnceAndCountedOnce) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(4096), 1);
  void* p = heap.Alloc(40);
  void* keep = heap.Alloc(40);
  ASSERT_TRUE(heap.Free(p));
  // Taken between the two calls, so that a second free adding the block's 64 bytes again would
  // show.
  const uint32_t freeBytes = heap.GetFreeBytes();
  EXPECT_FALSE(heap.Free(p));
  EXPECT_EQ(heap.GetFreeListCount(6), 1);
  EXPECT_EQ(heap.GetBlocksInFreeLists(), 1);
  EXPECT_EQ(heap.GetBlocksInUse(), 1);
  EXPECT_EQ(heap.GetFreeBytes(), freeBytes);
  // The one listed block is handed out once.
  void* again = heap.Alloc(40);
  EXPECT_EQ(again, p);
  EXPECT_NE(heap.Alloc(40), p);
  EXPECT_TRUE(heap.Free(keep));
}

TEST(QyHeapTest, DamagedGuardsAreCountedAndSizeWordIsNotTrusted) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(4096), 1);
  void* p = heap.Alloc(40);
  // User byte 40 lies at block offset 60, the first byte of the back guard. The damage is counted,
  // yet the block is still freed.
  static_cast<uint8_t*>(p)[40] = 0;  // overruns into the back guard
  EXPECT_TRUE(heap.Free(p));
  EXPECT_EQ(heap.GetDamagedCount(), 1u);

  void* q = heap.Alloc(40);
  // A size of nearly 512 MB in a 4096-byte arena: filling by it would write far outside, so the
  // free has to be refused.
  uint32_t huge = 0x1FFFFFF8u | QyHeap::kInUseBit;
  std::memcpy(static_cast<uint8_t*>(q) - QyHeap::kUserOffset, &huge, 4);
  EXPECT_FALSE(heap.Free(q));  // no fill beyond the arena
  EXPECT_EQ(heap.GetDamagedCount(), 2u);

  int outside = 0;
  EXPECT_FALSE(heap.Free(&outside));
  EXPECT_FALSE(heap.Free(nullptr));
}

TEST(QyHeapTest, ReusesAndSplitsFreeBlocks) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(4096), 1);
  void* big = heap.Alloc(1000);
  const uint32_t bigSize = BlockSize(big);
  ASSERT_TRUE(heap.Free(big));
  void* small = heap.Alloc(40);
  EXPECT_EQ(small, big);  // taken from the larger free block, which is split
  EXPECT_EQ(BlockSize(small), 64u);
  EXPECT_EQ(heap.GetBlocksInFreeLists(), 1);
  // The block of 1000 + 24 = 1024 bytes leaves 960 after the split, which belongs on list 10.
  EXPECT_EQ(heap.GetFreeListCount(QyHeap::ListIndex(bigSize - 64, false)), 1);
  EXPECT_EQ(heap.GetBytesInUse(), 64u);
  EXPECT_EQ(heap.GetFreeBytes(), 4096u - 64u);
}

TEST(QyHeapTest, ExhaustionGivesNull) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(256), 1);
  std::vector<void*> blocks;
  // Alternating regions makes the two ends grow toward each other until they meet, so the count
  // shows that no space is lost between them.
  while (void* p = heap.Alloc(8, blocks.size() % 2 ? QyHeapRegion::Low : QyHeapRegion::High))
    blocks.push_back(p);
  EXPECT_EQ(blocks.size(), 8u);  // 8 blocks of 32 bytes
  EXPECT_EQ(heap.Alloc(0xFFFFFFFFu), nullptr);
  for (void* p : blocks) EXPECT_TRUE(heap.Free(p));
  EXPECT_EQ(heap.GetBytesInUse(), 0u);
  QyHeap none;
  EXPECT_EQ(none.Alloc(8), nullptr);
}

TEST(QyHeapTest, DumpLeaksWalksBothRegions) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(8192), 1);
  void* a = heap.Alloc(10, QyHeapRegion::Low);    // serial 1
  void* b = heap.Alloc(100, QyHeapRegion::High);  // serial 2
  void* c = heap.Alloc(50, QyHeapRegion::Low);    // serial 3
  void* d = heap.Alloc(300, QyHeapRegion::High);  // serial 4
  EXPECT_EQ(heap.DumpLeaks(0), 4u);
  // The argument is the lowest serial reported: 3 leaves out a and b and counts c and d.
  EXPECT_EQ(heap.DumpLeaks(3), 2u);
  heap.Free(c);
  heap.Free(b);
  EXPECT_EQ(heap.DumpLeaks(0), 2u);
  EXPECT_EQ(heap.DumpLeaks(2), 1u);
  heap.Free(a);
  heap.Free(d);
  EXPECT_EQ(heap.DumpLeaks(0), 0u);
}

TEST(QyHeapTest, InitAgainStartsOver) {
  QyHeap heap;
  ASSERT_EQ(heap.Init(1024), 1);
  // Left in use on purpose: the second Init must drop it from the counters.
  heap.Alloc(100);
  ASSERT_EQ(heap.Init(2048), 1);
  EXPECT_EQ(heap.GetArenaSize(), 2048u);
  EXPECT_EQ(heap.GetBlocksInUse(), 0);
  EXPECT_EQ(heap.GetFreeBytes(), 2048u);
  heap.FreeArena();
  EXPECT_EQ(heap.GetArenaStart(), nullptr);
}

}  // namespace
