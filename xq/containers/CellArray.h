#pragma once
// A growable array that keeps each element in a heap cell of its own.

#include <cstdint>

#include "xq/util/XQFatalError.h"

/// Every slot up to the capacity holds a cell owned by the array; a new cell is
/// value-initialised (0 for numbers, no text for `XQString`). Cells keep their
/// address while the array grows.
template <typename T>
class CellArray {
 public:
  CellArray() = default;
  CellArray(const CellArray&) = delete;
  CellArray& operator=(const CellArray&) = delete;
  ~CellArray() { Clear(); }

  /// Nothing when `index` < capacity; else the capacity doubles (from 1) until it
  /// exceeds the index, and every new slot gets a new cell.
  void Reserve(std::uint32_t index) {
    if (index < m_capacity) return;
    std::uint64_t capacity = m_capacity ? std::uint64_t{m_capacity} * 2 : 1;
    while (capacity <= index) capacity *= 2;
    T** cells = new T*[capacity];
    for (std::uint32_t i = 0; i < m_capacity; ++i) cells[i] = m_cells[i];
    for (std::uint64_t i = m_capacity; i < capacity; ++i) cells[i] = new T();
    delete[] m_cells;
    m_cells = cells;
    m_capacity = static_cast<std::uint32_t>(capacity);
  }

  /// Assigns the element into the cell at the count and counts it.
  void Append(const T& value) {
    const std::uint32_t index = m_count;
    Reserve(index);
    m_count = index + 1;
    *m_cells[index] = value;
  }

  /// The cell at `index`. Asserts "index < m_capacity".
  T& operator[](std::uint32_t index) {
    XQ_ASSERT(index < m_capacity);
    return *m_cells[index];
  }
  const T& operator[](std::uint32_t index) const {
    XQ_ASSERT(index < m_capacity);
    return *m_cells[index];
  }

  /// Destroys every cell up to the capacity, used or not, and frees the table;
  /// count and capacity become 0.
  void Clear() {
    for (std::uint32_t i = 0; i < m_capacity; ++i) delete m_cells[i];
    delete[] m_cells;
    m_cells = nullptr;
    m_count = m_capacity = 0;
  }

  std::uint32_t GetCount() const { return m_count; }
  std::uint32_t GetCapacity() const { return m_capacity; }

 private:
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
  T** m_cells = nullptr;
};
