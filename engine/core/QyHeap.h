#pragma once
// A block heap inside one fixed arena, with guard words and free lists.

#include <cstdint>

#include "engine/core/QyNodeBase.h"

/// Which end of the arena a new block is carved from when no free block fits.
enum class QyHeapRegion {
  Low,   ///< upwards from the arena start
  High,  ///< downwards from the arena end
};

/// A heap of blocks inside one arena taken from the platform allocator. Each
/// block is laid out as:
///
///   | bytes   | content                                                      |
///   |---------|--------------------------------------------------------------|
///   | 0-3     | size word: bits 0-28 block size (all included), bit 31 in use |
///   | 4-11    | two words, 0                                                 |
///   | 12-15   | serial number of the allocation                              |
///   | 16-19   | front guard: 0x55555555 in use, 0xFEFEFEFE free              |
///   | 20-...  | user data (the pointer handed out)                           |
///   | last 4  | back guard: 0xEEEEEEEE in use, 0xFEFEFEFE free               |
///
/// A free block holds its free-list link at bytes 24-27 as a 32-bit offset
/// from the arena start (0xFFFFFFFF ends a list) and 0xFE in every other byte
/// from 24 on. Free blocks are kept on 64 lists by size class (the base-2
/// logarithm of the block size, rounded up), lists 32 and up for blocks lying
/// strictly inside the low region. Blocks are multiples of 8 bytes, at least
/// 32, and the user data is 8-byte aligned. Freed blocks are not merged. One
/// thread at a time.
class QyHeap : public QyNodeBase {
 public:
  static constexpr int kListCount = 64;
  static constexpr int kLowListBase = 32;
  static constexpr uint32_t kUserOffset = 20;
  static constexpr uint32_t kInUseBit = 0x80000000u;
  static constexpr uint32_t kSizeMask = 0x1FFFFFFFu;
  static constexpr uint32_t kFrontGuardInUse = 0x55555555u;
  static constexpr uint32_t kBackGuardInUse = 0xEEEEEEEEu;
  static constexpr uint32_t kFreeGuard = 0xFEFEFEFEu;

  /// A heap without an arena.
  QyHeap();
  /// Frees the arena when the owner has not done so.
  ~QyHeap() override;

  /// Takes an arena of `size` bytes (a previous one is freed) and resets
  /// every counter; 1 when the arena was obtained, else 0.
  int Init(uint32_t size);
  /// Frees the arena; the heap is then empty again.
  void FreeArena();

  /// A block with at least `size` bytes of user data: from the free lists
  /// (a larger block is split) or carved from the given region. Null when
  /// nothing fits.
  void* Alloc(uint32_t size, QyHeapRegion region = QyHeapRegion::High);
  /// Returns a block: its guards are checked, it is filled as free and put on
  /// its free list. False, with nothing changed, for a pointer that is not a
  /// block of this arena, a block freed before (its front guard reads
  /// 0xFEFEFEFE) or a block whose size word is damaged.
  bool Free(void* user);
  /// Walks the low region, then the high region, and counts the blocks in use
  /// whose serial number is at least `threshold` (the leaks).
  uint32_t DumpLeaks(uint32_t threshold) const;

  /// The free list for a block of `blockSize` bytes, in or outside the low region.
  static int ListIndex(uint32_t blockSize, bool inLowRegion);

  uint32_t GetArenaSize() const { return m_arenaSize; }
  int GetBlocksInUse() const { return m_blocksInUse; }
  int GetBlocksInFreeLists() const { return m_blocksInFreeLists; }
  uint32_t GetBytesInUse() const { return m_bytesInUse; }
  uint32_t GetFreeBytes() const { return m_freeBytes; }
  int GetFreeListCount(int list) const { return m_lists[list].count; }
  /// Blocks whose guards were found damaged by `Free`.
  uint32_t GetDamagedCount() const { return m_damaged; }
  /// The start of the arena (null without one) and the top of the low region.
  const uint8_t* GetArenaStart() const { return m_start; }
  const uint8_t* GetLowTop() const { return m_lowTop; }

 private:
  struct FreeList {
    uint8_t* head = nullptr;
    int count = 0;
  };

  bool InLowRegion(const uint8_t* block) const { return block > m_start && block < m_lowTop; }
  uint32_t OffsetOf(const uint8_t* block) const { return static_cast<uint32_t>(block - m_start); }
  uint8_t* Link(const uint8_t* block) const;
  void Push(uint8_t* block);
  uint8_t* TakeFit(uint32_t size, bool lowLists);
  void MarkFree(uint8_t* block, uint32_t size);
  void ClearState();

  uint8_t* m_raw = nullptr;  // as the platform allocator gave it
  uint32_t m_arenaSize = 0;
  int m_blocksInUse = 0;
  int m_blocksInFreeLists = 0;
  uint32_t m_bytesInUse = 0;
  uint32_t m_freeBytes = 0;
  uint32_t m_serial = 0;
  uint32_t m_damaged = 0;
  uint8_t* m_start = nullptr;       // arena start, 4 bytes past an 8-byte boundary
  uint8_t* m_end = nullptr;         // the arena's last byte
  uint8_t* m_limit = nullptr;       // end of the usable arena (a multiple of 8 from the start)
  uint8_t* m_lowTop = nullptr;      // blocks of the low region lie below
  uint8_t* m_highBottom = nullptr;  // first block of the high region (the limit while there is none)
  FreeList m_lists[kListCount];
};
