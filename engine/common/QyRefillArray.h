#pragma once
// A growable array that is emptied and refilled without giving back its
// storage.

#include <cstdint>

#include "engine/common/QyArray.h"

/// Elements kept in a `QyArray` (so it grows as `QyArray` grows: by the
/// growth step, which then becomes half the new capacity plus one, clamped
/// to 1..0xFFFF). `Empty` forgets the elements but keeps the storage and the
/// slots, which later `Add`s overwrite: a list refilled every frame stops
/// allocating once it has grown. Main thread only.
template <class T>
class QyRefillArray {
 public:
  /// Room for `reserved` elements from the start; growth step 16.
  explicit QyRefillArray(std::uint32_t reserved = 16) : m_aItems(16) { m_aItems.Reserve(reserved); }

  /// Appends a copy of `element`; its index.
  std::uint32_t Add(const T& element) {
    if (m_uiCount < m_aItems.GetCount()) {
      m_aItems[m_uiCount] = element;
    } else {
      m_aItems.Add(element);
    }
    return m_uiCount++;
  }
  /// Forgets every element, keeping the storage.
  void Empty() { m_uiCount = 0; }
  /// Room for at least `capacity` elements.
  void Reserve(std::uint32_t capacity) { m_aItems.Reserve(capacity); }

  std::uint32_t GetCount() const { return m_uiCount; }
  std::uint32_t GetCapacity() const { return m_aItems.GetCapacity(); }
  std::uint32_t GetGrowthStep() const { return m_aItems.GetGrowthStep(); }
  bool IsEmpty() const { return m_uiCount == 0; }
  /// Element at an index below the count (asserted).
  T& operator[](std::uint32_t index) {
    QY_ASSERT(index < m_uiCount);
    return m_aItems[index];
  }
  const T& operator[](std::uint32_t index) const {
    QY_ASSERT(index < m_uiCount);
    return m_aItems[index];
  }
  T* begin() { return m_aItems.GetData(); }
  T* end() { return m_aItems.GetData() + m_uiCount; }
  const T* begin() const { return m_aItems.GetData(); }
  const T* end() const { return m_aItems.GetData() + m_uiCount; }

 private:
  QyArray<T> m_aItems;
  std::uint32_t m_uiCount = 0;
};
