#pragma once
// An array of counted node references whose count and capacity other threads
// may read.

#include <atomic>
#include <cstdint>

#include "engine/core/QyNodePtr.h"

class QyNodeBase;

/// Pointers to nodes, each holding one reference (render lists, node
/// collections). Count and capacity are atomic, so a reader on another
/// thread sees whole values; growing and releasing are not atomic as a
/// whole, so the array is changed by one thread at a time. Capacity grows
/// 4, 6, 9, 13, ... (half as much again).
class QyRefArray {
 public:
  QyRefArray() = default;
  /// Releases every element and frees the storage.
  ~QyRefArray();
  QyRefArray(const QyRefArray&) = delete;
  QyRefArray& operator=(const QyRefArray&) = delete;

  /// Count 0, storage for n pointers (none for 0). Elements still held are
  /// released first.
  void Init(int32_t n);
  /// Stores the node at index count (growing first when full), raises the
  /// count, then adds a reference to a non-null node. Returns the index.
  int32_t Add(QyNodeBase* node);
  /// Sets the count to 0, then releases every non-null element it had.
  void ReleaseAll();
  /// `ReleaseAll`, then frees the storage; capacity 0.
  void Destroy();
  /// Calls `Detach` on every non-null element in index order (re-reading the
  /// count each step), then `Destroy`.
  void DetachAll();

  /// The index of the first element equal to `node`, or the count when none is.
  int32_t IndexOf(const QyNodeBase* node) const;
  /// Takes the element at an index below the count (asserted) out of the
  /// array, the last element moving into its place, and returns it as a
  /// handle that holds the array's reference.
  QyNodePtr RemoveAt(int32_t index);
  /// Removes the first element equal to `node` as `RemoveAt` does and
  /// releases the array's reference to it; true when it was there.
  bool Remove(const QyNodeBase* node);

  int32_t GetCount() const { return m_count.load(std::memory_order_acquire); }
  int32_t GetCapacity() const { return m_capacity.load(std::memory_order_acquire); }
  /// The element at an index below the count (asserted).
  QyNodeBase* GetAt(int32_t index) const;
  QyNodeBase* operator[](int32_t index) const { return GetAt(index); }

 private:
  std::atomic<int32_t> m_count{0};
  std::atomic<int32_t> m_capacity{0};
  QyNodeBase** m_items = nullptr;
};
