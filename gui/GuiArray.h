#pragma once
// The GUI library's growable array whose elements never move.

#include <cstdint>
#include <cstring>

namespace Gui {

/// A growable array of individually allocated cells: growing copies only the
/// table of cell pointers, so a cell keeps its address until it is removed,
/// the array is cleared or destroyed. Every position below the capacity holds
/// an allocated, default-constructed cell. The array owns its cells, not what
/// pointer cells point at. Main thread only.
template <typename T>
class GuiArray {
 public:
  GuiArray() = default;
  virtual ~GuiArray() { Clear(); }
  GuiArray(const GuiArray&) = delete;
  GuiArray& operator=(const GuiArray&) = delete;

  /// One element more at the end, whatever its spare cell holds; the cell.
  virtual T& AddDefault() {
    if (m_count >= m_capacity) Grow(-1);
    return *m_cells[m_count++];
  }
  virtual T& Append(const T& value) { return InsertAt(m_count, value); }
  virtual T& Prepend(const T& value) { return InsertAt(0, value); }
  /// Puts `value` at `index` (at most the count): the spare cell at the end
  /// moves there and the cells above move up by one.
  virtual T& InsertAt(std::uint32_t index, const T& value) {
    if (m_count >= m_capacity) Grow(-1);
    if (index > m_count) index = m_count;
    T* cell = m_cells[m_count];
    std::memmove(&m_cells[index + 1], &m_cells[index], (m_count - index) * sizeof(T*));
    m_cells[index] = cell;
    *cell = value;
    ++m_count;
    return *cell;
  }

  /// Makes room: n <= 0 doubles the capacity (8 at first); a positive n
  /// gives n cells, or twice the capacity when that is at least n.
  void Grow(std::int32_t n) {
    std::uint32_t capacity;
    if (n <= 0) {
      capacity = m_capacity == 0 ? 8u : 2u * m_capacity;
    } else if (m_capacity != 0 && 2u * m_capacity >= static_cast<std::uint32_t>(n)) {
      capacity = 2u * m_capacity;
    } else {
      capacity = static_cast<std::uint32_t>(n);
    }
    if (capacity <= m_capacity) return;
    T** cells = new T*[capacity];
    if (m_capacity) std::memcpy(cells, m_cells, m_capacity * sizeof(T*));
    for (std::uint32_t i = m_capacity; i < capacity; ++i) cells[i] = new T();
    delete[] m_cells;
    m_cells = cells;
    m_capacity = capacity;
  }

  /// Frees the cell at `index` (below the count); the cells above move down
  /// and a fresh cell fills the top position. The capacity stays.
  void RemoveAt(std::uint32_t index) {
    if (index >= m_count) return;
    delete m_cells[index];
    std::memmove(&m_cells[index], &m_cells[index + 1], (m_capacity - 1 - index) * sizeof(T*));
    m_cells[m_capacity - 1] = new T();
    --m_count;
  }

  /// Removes the first element equal to `value`; false when there is none.
  bool Remove(const T& value) {
    const std::int32_t index = IndexOf(value);
    if (index < 0) return false;
    RemoveAt(static_cast<std::uint32_t>(index));
    return true;
  }

  /// The first index holding `value`, or -1.
  std::int32_t IndexOf(const T& value) const {
    for (std::uint32_t i = 0; i < m_count; ++i) {
      if (*m_cells[i] == value) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  /// Frees every cell and the table.
  void Clear() {
    for (std::uint32_t i = 0; i < m_capacity; ++i) delete m_cells[i];
    delete[] m_cells;
    m_cells = nullptr;
    m_count = 0;
    m_capacity = 0;
  }

  std::uint32_t GetCount() const { return m_count; }
  std::uint32_t GetCapacity() const { return m_capacity; }
  T& operator[](std::uint32_t index) { return *m_cells[index]; }
  const T& operator[](std::uint32_t index) const { return *m_cells[index]; }
  /// The address of the cell at `index` (stable while the cell lives).
  T* GetCell(std::uint32_t index) const { return m_cells[index]; }

 private:
  T** m_cells = nullptr;
  std::uint32_t m_count = 0;
  std::uint32_t m_capacity = 0;
};

}  // namespace Gui
