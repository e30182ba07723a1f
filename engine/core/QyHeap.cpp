/*
 * Serves blocks from one fixed arena. Alloc looks for a listed free block first and carves new
 * space when none fits, from the bottom or the top, so two regions grow towards each other with an
 * unused middle between them. Free marks a block and lists it again, while the region borders stay
 * where they are. Splitting, freeing and the leak walk all steer by the size word at the start of
 * each block.
 */
#include "engine/core/QyHeap.h"

#include <cstring>

#include "engine/common/QyMemory.h"

namespace {

constexpr uint32_t kMinBlock = 32;
constexpr uint32_t kLinkOffset = 24;
constexpr uint32_t kNoLink = 0xFFFFFFFFu;

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store32(uint8_t* p, uint32_t v) {
  std::memcpy(p, &v, 4);
}

/// Compares a guard with its pattern byte by byte.
bool GuardIs(const uint8_t* p, uint32_t pattern) {
  uint8_t expected[4];
  std::memcpy(expected, &pattern, 4);
  return std::memcmp(p, expected, 4) == 0;
}

// Rounds up: 32 gives 5, 40 and 64 give 6, 72 gives 7. Zero is answered first because
// `__builtin_clz(0)` is undefined.
int SizeClass(uint32_t size) {
  if (size == 0) return 0;
  int high = 31 - __builtin_clz(size);
  if (size & ((uint32_t{1} << high) - 1)) ++high;
  return high;
}

}  // namespace

QyHeap::QyHeap() = default;

QyHeap::~QyHeap() {
  FreeArena();
}

int QyHeap::ListIndex(uint32_t blockSize, bool inLowRegion) {
  return SizeClass(blockSize) + (inLowRegion ? kLowListBase : 0);
}

void QyHeap::ClearState() {
  m_arenaSize = 0;
  m_blocksInUse = 0;
  m_blocksInFreeLists = 0;
  m_bytesInUse = 0;
  m_freeBytes = 0;
  m_serial = 0;
  m_damaged = 0;
  m_raw = m_start = m_end = m_limit = m_lowTop = m_highBottom = nullptr;
  for (FreeList& list : m_lists) list = FreeList{};
}

int QyHeap::Init(uint32_t size) {
  FreeArena();
  // The arena starts 4 bytes past an 8-byte boundary, so that user data
  // (block + 20) of every block, all multiples of 8 bytes, is 8-byte aligned.
  auto* raw = static_cast<uint8_t*>(QyMalloc(std::size_t{size} + 4));
  if (raw == nullptr) return 0;
  m_raw = raw;
  m_start = raw + 4;
  m_end = m_start + size - 1;
  // A tail that does not fill 8 bytes stays unused: a size of 100 puts the limit 96 bytes in,
  // although the free byte count starts at 100.
  m_limit = m_start + (size & ~uint32_t{7});
  m_lowTop = m_start;
  m_highBottom = m_limit;
  m_arenaSize = size;
  m_freeBytes = size;
  return 1;
}

void QyHeap::FreeArena() {
  QyFree(m_raw);
  ClearState();
}

uint8_t* QyHeap::Link(const uint8_t* block) const {
  const uint32_t offset = Load32(block + kLinkOffset);
  if (offset == kNoLink || offset >= static_cast<uint32_t>(m_limit - m_start)) return nullptr;
  return m_start + offset;
}

// Needs MarkFree to have run first: the size is read from the block, and a later fill would
// overwrite the link stored here.
void QyHeap::Push(uint8_t* block) {
  const uint32_t size = Load32(block) & kSizeMask;
  FreeList& list = m_lists[ListIndex(size, InLowRegion(block))];
  Store32(block + kLinkOffset, list.head ? OffsetOf(list.head) : kNoLink);
  list.head = block;
  ++list.count;
  ++m_blocksInFreeLists;
}

uint8_t* QyHeap::TakeFit(uint32_t size, bool lowLists) {
  const int base = lowLists ? kLowListBase : 0;
  for (int c = SizeClass(size); c < kLowListBase; ++c) {
    FreeList& list = m_lists[base + c];
    uint8_t* previous = nullptr;
    for (uint8_t* block = list.head; block != nullptr; previous = block, block = Link(block)) {
      // The first list searched can hold blocks that are too small. A need of 48 starts at class
      // 6, which covers 40 to 64, so a 40-byte block is passed over.
      if ((Load32(block) & kSizeMask) < size) continue;
      uint8_t* next = Link(block);
      if (previous)
        Store32(previous + kLinkOffset, next ? OffsetOf(next) : kNoLink);
      else
        list.head = next;
      --list.count;
      --m_blocksInFreeLists;
      return block;
    }
  }
  return nullptr;
}

void QyHeap::MarkFree(uint8_t* block, uint32_t size) {
  Store32(block, size);
  Store32(block + 16, kFreeGuard);
  std::memset(block + kLinkOffset, 0xFE, size - kLinkOffset);  // back guard included
}

void* QyHeap::Alloc(uint32_t size, QyHeapRegion region) {
  if (m_start == nullptr || size > kSizeMask - 31) return nullptr;
  // Adds 20 header and 4 guard bytes and rounds up to 8: 10 becomes 40, while 0 becomes 24 and is
  // raised to 32. The limit above keeps the sum within the size mask.
  uint32_t need = (size + kUserOffset + 4 + 7) & ~uint32_t{7};
  if (need < kMinBlock) need = kMinBlock;

  const bool low = region == QyHeapRegion::Low;
  uint8_t* block = TakeFit(need, low);
  if (block == nullptr) block = TakeFit(need, !low);
  if (block != nullptr) {
    const uint32_t have = Load32(block) & kSizeMask;
    // A rest under 32 bytes could not stand as a block, so it stays with this one: 72 for a need
    // of 48 is used whole, while 80 leaves a free block of 32.
    if (have - need >= kMinBlock) {
      uint8_t* rest = block + need;
      std::memset(rest + 4, 0, 12);
      MarkFree(rest, have - need);
      Push(rest);
    } else {
      need = have;
    }
  } else {
    if (need > static_cast<uint64_t>(m_highBottom - m_lowTop)) return nullptr;
    if (low) {
      block = m_lowTop;
      m_lowTop += need;
    } else {
      m_highBottom -= need;
      block = m_highBottom;
    }
  }

  Store32(block, need | kInUseBit);
  Store32(block + 4, 0);
  Store32(block + 8, 0);
  Store32(block + 12, ++m_serial);
  Store32(block + 16, kFrontGuardInUse);
  Store32(block + need - 4, kBackGuardInUse);
  ++m_blocksInUse;
  m_bytesInUse += need;
  m_freeBytes -= need;
  return block + kUserOffset;
}

bool QyHeap::Free(void* user) {
  if (user == nullptr || m_start == nullptr) return false;
  auto* block = static_cast<uint8_t*>(user) - kUserOffset;
  if (block < m_start || block + kMinBlock > m_limit || (block - m_start) % 8 != 0) return false;
  if (!(block < m_lowTop || block >= m_highBottom)) return false;  // in the unused middle

  const uint32_t word = Load32(block);
  // Tested before the in-use bit, so a second free of the same block returns without counting as
  // damage.
  if (GuardIs(block + 16, kFreeGuard)) return false;  // freed before: never listed twice
  const uint32_t size = word & kSizeMask;
  const uint8_t* regionEnd = block < m_lowTop ? m_lowTop : m_limit;
  if (!(word & kInUseBit) || size < kMinBlock || size % 8 != 0 ||
      size > static_cast<uint64_t>(regionEnd - block)) {
    ++m_damaged;  // a size word that cannot be trusted: the block is left alone
    return false;
  }
  // Damaged guards count once per block and do not stop the free, since the size word has passed
  // its checks.
  if (!GuardIs(block + 16, kFrontGuardInUse) || !GuardIs(block + size - 4, kBackGuardInUse)) ++m_damaged;

  MarkFree(block, size);
  Push(block);
  m_bytesInUse -= size;
  --m_blocksInUse;
  m_freeBytes += size;
  return true;
}

uint32_t QyHeap::DumpLeaks(uint32_t threshold) const {
  uint32_t leaks = 0;
  auto walk = [&](const uint8_t* p, const uint8_t* end) {
    while (p < end) {
      const uint32_t word = Load32(p);
      const uint32_t size = word & kSizeMask;
      // Without a usable size the next block cannot be found, so the rest of this region goes
      // uncounted; the other region is still walked.
      if (size < kMinBlock || size % 8 != 0 || size > static_cast<uint64_t>(end - p)) return;  // damaged
      if ((word & kInUseBit) && Load32(p + 12) >= threshold) ++leaks;
      p += size;
    }
  };
  if (m_start == nullptr) return 0;
  walk(m_start, m_lowTop);
  walk(m_highBottom, m_limit);
  return leaks;
}
