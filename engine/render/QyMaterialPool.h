#pragma once
// The pool of temporary materials that code borrows for one frame.

#include <cstdint>

#include "engine/render/QyDefMaterialNode.h"

/// A pooled material: a material with its pool link and idle age.
class QyPooledMaterial : public QyDefMaterialNode {
 public:
  QyPooledMaterial* m_pNext = nullptr;
  std::uint32_t m_uiAge = 0;
};

/// Temporary materials, recycled two frames after they were handed out (the
/// render buckets of the current and the next frame may still draw them).
/// The pool holds one reference to each node; borrowers hold none unless
/// they take one. There is no upper bound: an empty free list allocates.
/// Main thread only.
class QyMaterialPool {
 public:
  /// Nodes pre-allocated by `Init`.
  static constexpr std::uint32_t INITIAL_NODES = 3000;

  QyMaterialPool() = default;
  ~QyMaterialPool();
  QyMaterialPool(const QyMaterialPool&) = delete;
  QyMaterialPool& operator=(const QyMaterialPool&) = delete;

  /// Pre-allocates `count` nodes into the free list (base flag 0x10 each),
  /// then sets the idle limit to 0 (never trim).
  void Init(std::uint32_t count = INITIAL_NODES);
  /// A node from the free list (a new one when it is empty), age 0, counted
  /// in use on the current frame's list.
  QyPooledMaterial* Get();
  /// Frame step: the list of two frames ago goes back to the front of the
  /// free list, the other lists move down; the free list's tail ages one
  /// frame, and idle tails older than the idle limit (when it is not 0) are
  /// released.
  void Recycle();
  /// Releases every node (free and in use).
  void DestroyAll();
  /// Calls `visit` on every node, free and in use.
  template <typename Visit>
  void ForEach(Visit visit) {
    for (List* list : {&m_Free, &m_aInUse[0], &m_aInUse[1], &m_aInUse[2]}) {
      for (QyPooledMaterial* node = list->head; node; node = node->m_pNext) visit(*node);
    }
  }

  std::uint32_t GetTotalCount() const { return m_uiTotal; }
  std::uint32_t GetInUseCount() const { return m_uiInUse; }
  std::uint32_t GetIdleLimit() const { return m_uiIdleLimit; }
  void SetIdleLimit(std::uint32_t limit) { m_uiIdleLimit = limit; }
  QyPooledMaterial* GetLastHandedOut() const { return m_pLast; }

 private:
  struct List {
    QyPooledMaterial* head = nullptr;
    QyPooledMaterial* tail = nullptr;
    std::uint32_t count = 0;
    void PushFront(QyPooledMaterial* node);
    void PushBack(QyPooledMaterial* node);
    QyPooledMaterial* PopFront();
  };

  QyPooledMaterial* MakeNode();

  std::uint32_t m_uiTotal = 0;
  std::uint32_t m_uiInUse = 0;
  std::uint32_t m_uiIdleLimit = 6000;
  List m_Free;
  /// The current frame's, the previous frame's and the one before.
  List m_aInUse[3];
  QyPooledMaterial* m_pLast = nullptr;
};
