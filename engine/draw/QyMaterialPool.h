#pragma once
// The pool of temporary materials that code borrows for one frame.

#include <cstdint>

#include "engine/core/Qy_TResourcePool.h"
#include "engine/draw/QyDefMaterialNode.h"

/// A pooled material: a material with its pool link and idle age.
using QyPooledMaterial = Qy_TResourcePoolItem<QyDefMaterialNode>;

/// Temporary materials, recycled two frames after they were handed out (the
/// render buckets of the current and the next frame may still draw them):
/// the engine's resource pool of materials, filled ahead by `Init`. The
/// pool holds one reference to each node; borrowers hold none unless they
/// take one. There is no upper bound: an empty free list allocates. Main
/// thread only.
class QyMaterialPool {
 public:
  /// Nodes pre-allocated by `Init`.
  static constexpr std::uint32_t INITIAL_NODES = 3000;

  QyMaterialPool() { m_Pool.m_maxIdleFrames = 6000; }
  QyMaterialPool(const QyMaterialPool&) = delete;
  QyMaterialPool& operator=(const QyMaterialPool&) = delete;

  /// Pre-allocates `count` nodes into the free list (base flag 0x10 each),
  /// then sets the idle limit to 0 (never trim).
  void Init(std::uint32_t count = INITIAL_NODES) {
    m_Pool.Prefill(count);
    m_Pool.m_maxIdleFrames = 0;
  }
  /// A node from the free list (a new one when it is empty), age 0, counted
  /// in use on the current frame's list.
  QyPooledMaterial* Get() { return m_Pool.Acquire(); }
  /// Frame step: the list of two frames ago goes back to the front of the
  /// free list, the other lists move down; the free list's tail ages one
  /// frame, and idle tails older than the idle limit (when it is not 0) are
  /// released.
  void Recycle() { m_Pool.Recycle(); }
  /// Releases every node (free and in use).
  void DestroyAll() { m_Pool.DestroyAll(); }
  /// Calls `visit` on every node, free and in use.
  template <typename Visit>
  void ForEach(Visit visit) {
    const auto walk = [&visit](QyPooledMaterial* node) {
      for (; node; node = node->m_poolNext) visit(*node);
    };
    walk(m_Pool.m_freeHead);
    for (QyPooledMaterial* head : m_Pool.m_genHead) walk(head);
  }

  std::uint32_t GetTotalCount() const { return m_Pool.m_numCreated; }
  std::uint32_t GetInUseCount() const { return m_Pool.m_numInUse; }
  std::uint32_t GetIdleLimit() const { return m_Pool.m_maxIdleFrames; }
  void SetIdleLimit(std::uint32_t limit) { m_Pool.m_maxIdleFrames = limit; }
  QyPooledMaterial* GetLastHandedOut() const { return m_Pool.m_lastAcquired; }

 private:
  Qy_TResourcePool<QyDefMaterialNode> m_Pool;
};
