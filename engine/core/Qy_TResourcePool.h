#pragma once
// A pool of heavy nodes handed out for one frame at a time: render-to-texture
// passes take their window and camera nodes from it instead of making and
// destroying them per pass.

#include <cstdint>

#include "engine/core/QyNodeBase.h"

/// Base flag of a node that came from a resource pool.
inline constexpr std::uint32_t QY_BASEFLAG_POOLED = 0x10;

/// A node of class `T` that a `Qy_TResourcePool` can keep: the node with a
/// link to the next item of whichever pool list it is on and the number of
/// recycles it has spent as the oldest free item.
template <class T>
class Qy_TResourcePoolItem : public T {
 public:
  Qy_TResourcePoolItem() = default;

  Qy_TResourcePoolItem* m_poolNext = nullptr;
  std::uint32_t m_poolIdleFrames = 0;
};

/// Hands out nodes of class `T` for one frame and takes them back three
/// recycles later: an item handed out in frame N is not handed out again
/// before frame N + 3, which covers the frame in which it is recorded and the
/// frame in which it is drawn. Items live on a free list (newest returns at
/// its head) or in one of three in-use generations (0: this frame, 1: last
/// frame, 2: the frame before). Only the free list's tail ages; once it has
/// been idle for more than `m_maxIdleFrames` recycles it is freed (0 never
/// frees). The pool holds one reference on each item it made. Main thread
/// only.
template <class T>
class Qy_TResourcePool {
 public:
  using Item = Qy_TResourcePoolItem<T>;
  static constexpr std::uint32_t GENERATIONS = 3;

  Qy_TResourcePool() = default;
  ~Qy_TResourcePool() { DestroyAll(); }
  Qy_TResourcePool(const Qy_TResourcePool&) = delete;
  Qy_TResourcePool& operator=(const Qy_TResourcePool&) = delete;

  /// An item for this frame: the free list's head, or a new item (base flag
  /// 0x10, the pool's reference). It goes to the front of generation 0.
  Item* Acquire() {
    Item* item = m_freeHead;
    if (item) {
      m_freeHead = item->m_poolNext;
      if (!m_freeHead) m_freeTail = nullptr;
    } else {
      item = NewItem();
    }
    m_lastAcquired = item;
    item->m_poolIdleFrames = 0;
    ++m_numInUse;
    item->m_poolNext = m_genHead[0];
    m_genHead[0] = item;
    if (!m_genTail[0]) m_genTail[0] = item;
    ++m_genCount[0];
    return item;
  }

  /// Makes `count` new items (base flag 0x10, the pool's reference) at the
  /// free list's tail, ready before the first frame asks.
  void Prefill(std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      Item* item = NewItem();
      if (m_freeTail) {
        m_freeTail->m_poolNext = item;
      } else {
        m_freeHead = item;
      }
      m_freeTail = item;
    }
  }

  /// Once per frame: generation 2 returns to the front of the free list, the
  /// generations move on, the free list's tail ages by one, and free items
  /// idle beyond the limit are freed from the tail.
  void Recycle() {
    if (m_genHead[2]) {
      m_genTail[2]->m_poolNext = m_freeHead;
      if (!m_freeHead) m_freeTail = m_genTail[2];
      m_freeHead = m_genHead[2];
      m_numInUse -= m_genCount[2];
    }
    for (std::uint32_t g = GENERATIONS - 1; g > 0; --g) {
      m_genHead[g] = m_genHead[g - 1];
      m_genTail[g] = m_genTail[g - 1];
      m_genCount[g] = m_genCount[g - 1];
    }
    m_genHead[0] = m_genTail[0] = nullptr;
    m_genCount[0] = 0;
    if (m_freeTail) ++m_freeTail->m_poolIdleFrames;
    while (m_maxIdleFrames != 0 && m_freeTail && m_freeTail->m_poolIdleFrames > m_maxIdleFrames) {
      Item* tail = m_freeTail;
      Item* before = nullptr;
      for (Item* walk = m_freeHead; walk != tail; walk = walk->m_poolNext) before = walk;
      if (before) {
        before->m_poolNext = nullptr;
      } else {
        m_freeHead = nullptr;
      }
      m_freeTail = before;
      --m_numCreated;
      if (m_lastAcquired == tail) m_lastAcquired = nullptr;
      tail->Release();
    }
  }

  /// Releases every item of the free list and of the three generations and
  /// zeroes the counts.
  void DestroyAll() {
    ReleaseList(m_freeHead);
    m_freeHead = m_freeTail = nullptr;
    for (std::uint32_t g = 0; g < GENERATIONS; ++g) {
      ReleaseList(m_genHead[g]);
      m_genHead[g] = m_genTail[g] = nullptr;
      m_genCount[g] = 0;
    }
    m_numCreated = 0;
    m_numInUse = 0;
    m_lastAcquired = nullptr;
  }

  std::uint32_t m_numCreated = 0;
  std::uint32_t m_numInUse = 0;
  std::uint32_t m_maxIdleFrames = 0;
  Item* m_freeHead = nullptr;
  Item* m_freeTail = nullptr;
  Item* m_genHead[GENERATIONS] = {};
  Item* m_genTail[GENERATIONS] = {};
  std::uint32_t m_genCount[GENERATIONS] = {};
  Item* m_lastAcquired = nullptr;

 private:
  // A new item: base flag 0x10, the pool's reference, counted as created.
  Item* NewItem() {
    Item* item = new Item;
    item->SetBaseFlags(item->GetBaseFlags() | QY_BASEFLAG_POOLED);
    item->AddRef();
    ++m_numCreated;
    return item;
  }

  static void ReleaseList(Item* head) {
    while (head) {
      Item* next = head->m_poolNext;
      head->m_poolNext = nullptr;
      head->Release();
      head = next;
    }
  }
};
