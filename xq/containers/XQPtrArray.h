#pragma once
// The framework's growable array of owned pointers.

#include <cstdint>
#include <cstring>

/// A growable array of pointers to objects with a virtual destructor. Accessing
/// an index at or beyond the count grows the array to hold it and makes the
/// count index + 1; new slots are null. `DeleteAll` destroys the elements; the
/// destructor frees only the pointer array.
template <typename T>
class XQPtrArray {
 public:
  XQPtrArray() = default;
  XQPtrArray(const XQPtrArray&) = delete;
  XQPtrArray& operator=(const XQPtrArray&) = delete;
  ~XQPtrArray() { delete[] m_items; }

  /// Nothing when `index` < capacity; else the capacity doubles (from 1) until it
  /// exceeds the index; the old pointers are kept and the new slots set to null.
  void Grow(std::uint32_t index) {
    if (index < m_capacity) return;
    std::uint64_t capacity = m_capacity ? std::uint64_t{m_capacity} * 2 : 1;
    while (capacity <= index) capacity *= 2;
    T** items = new T*[capacity]();
    if (m_items) std::memcpy(items, m_items, sizeof(T*) * m_capacity);
    delete[] m_items;
    m_items = items;
    m_capacity = static_cast<std::uint32_t>(capacity);
  }

  /// The slot at `index`, growing the array and the count to hold it.
  T*& operator[](std::uint32_t index) {
    if (index >= m_count) {
      Grow(index);
      m_count = index + 1;
    }
    return m_items[index];
  }

  /// Puts the element at the count.
  void Append(T* item) { (*this)[m_count] = item; }

  /// Destroys every non-null element, frees the array; capacity and count become 0.
  void DeleteAll() {
    for (std::uint32_t i = 0; i < m_count; ++i) delete m_items[i];
    delete[] m_items;
    m_items = nullptr;
    m_capacity = m_count = 0;
  }

  std::uint32_t GetCount() const { return m_count; }
  std::uint32_t GetCapacity() const { return m_capacity; }

 private:
  std::uint32_t m_capacity = 0;
  std::uint32_t m_count = 0;
  T** m_items = nullptr;
};
