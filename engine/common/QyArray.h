#pragma once
// The engine's general growable array.

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "engine/common/QyFatal.h"

/// Flag bits of `QyArray` above its 16-bit growth step.
enum QyArrayFlags : uint32_t {
  /// The array owns its pointer elements and deletes them when cleared.
  kQyArrayOwnsElements = 0x10000,
  /// The storage is not the array's (it lies in a loaded data image) and is
  /// never freed by it.
  kQyArrayForeignStorage = 0x20000,
};

/// Growable array of T (pointers, small records, node handles, name records).
/// The low 16 bits of the flags word are the growth step: a full array grows
/// by the step, and the step then becomes the new capacity / 2 + 1, so an
/// array with step 16 holds 16, 25, 38, 58, 88, ... elements. The step is kept
/// within 1..65,535. Storage is value-initialised over the whole capacity.
/// One thread at a time.
template <typename T>
class QyArray {
 public:
  /// Empty array with the given growth step (1..65,535) and flag bits
  /// (`kQyArrayOwnsElements`).
  explicit QyArray(uint32_t growthStep = 16, uint32_t flagBits = 0)
      : m_flags((flagBits & ~uint32_t{0xFFFF}) | ClampStep(growthStep)) {}
  /// Clears the array (deleting owned elements, keeping foreign storage).
  ~QyArray() { Clear(); }
  QyArray(const QyArray&) = delete;
  QyArray& operator=(const QyArray&) = delete;
  QyArray(QyArray&& other) noexcept
      : m_count(other.m_count), m_capacity(other.m_capacity), m_flags(other.m_flags), m_items(other.m_items) {
    other.m_count = other.m_capacity = 0;
    other.m_items = nullptr;
  }
  QyArray& operator=(QyArray&& other) noexcept {
    if (this != &other) {
      Clear();
      m_count = std::exchange(other.m_count, 0);
      m_capacity = std::exchange(other.m_capacity, 0);
      m_flags = other.m_flags;
      m_items = std::exchange(other.m_items, nullptr);
    }
    return *this;
  }

  /// Stores the element at index count (growing first when full); returns that index.
  uint32_t Add(const T& element) {
    if (m_count == m_capacity) {
      // The element may live in this array: copy it before the storage moves.
      T copy = element;
      Grow();
      m_items[m_count] = std::move(copy);
    } else {
      m_items[m_count] = element;
    }
    return m_count++;
  }

  /// Makes room for at least n elements, keeping the elements in use.
  void Reserve(uint32_t n) {
    if (m_capacity < n) MoveTo(n);
  }

  /// Removes the first element equal to the value by moving the last element
  /// into its place; an absent value changes nothing. Returns the count before.
  uint32_t RemoveSwap(const T& element) {
    const uint32_t before = m_count;
    for (uint32_t i = 0; i < m_count; ++i) {
      if (m_items[i] == element) {
        const uint32_t last = m_count - 1;
        if (i != last) m_items[i] = m_items[last];
        m_items[last] = T{};
        m_count = last;
        break;
      }
    }
    return before;
  }

  /// Deletes the elements when the array owns them; then frees its own
  /// storage, forgets any storage, count and capacity 0.
  void Clear() {
    if (m_flags & kQyArrayOwnsElements) {
      DeleteAll();
      return;
    }
    FreeStorage();
  }

  /// Deletes every non-null pointer element, then clears as without ownership.
  void DeleteAll() {
    if constexpr (std::is_pointer_v<T> && !std::is_void_v<std::remove_pointer_t<T>>) {
      for (uint32_t i = 0; i < m_count; ++i) {
        if (m_items[i] != nullptr) {
          delete m_items[i];
          m_items[i] = nullptr;
        }
      }
    }
    FreeStorage();
  }

  /// Frees the storage unless it is foreign and forgets it; count and
  /// capacity 0. Pointed-to objects are not deleted.
  void FreeStorage() {
    if (!(m_flags & kQyArrayForeignStorage)) delete[] m_items;
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
  }

  /// Uses storage that belongs to someone else (a loaded data image): the
  /// array never frees it. Growing moves the elements into storage of the
  /// array's own, which it then frees as usual.
  void AttachStorage(T* items, uint32_t count, uint32_t capacity) {
    Clear();
    m_items = items;
    m_count = count;
    m_capacity = capacity;
    m_flags |= kQyArrayForeignStorage;
  }

  uint32_t GetCount() const { return m_count; }
  uint32_t GetCapacity() const { return m_capacity; }
  uint32_t GetFlags() const { return m_flags; }
  uint32_t GetGrowthStep() const { return m_flags & 0xFFFF; }
  bool IsEmpty() const { return m_count == 0; }

  /// Element at an index below the count (asserted).
  T& operator[](uint32_t index) {
    QY_ASSERT(index < m_count);
    return m_items[index];
  }
  const T& operator[](uint32_t index) const {
    QY_ASSERT(index < m_count);
    return m_items[index];
  }
  T* GetData() { return m_items; }
  const T* GetData() const { return m_items; }
  T* begin() { return m_items; }
  T* end() { return m_items + m_count; }
  const T* begin() const { return m_items; }
  const T* end() const { return m_items + m_count; }

 private:
  static uint32_t ClampStep(uint32_t step) { return step == 0 ? 1 : (step > 0xFFFF ? 0xFFFF : step); }

  void Grow() {
    const uint32_t step = ClampStep(m_flags & 0xFFFF);
    if (m_capacity > UINT32_MAX - step) {
      QyReportFatal(__FILE__, __LINE__, "QyArray: capacity overflow");
      std::terminate();
    }
    const uint32_t capacity = m_capacity + step;
    MoveTo(capacity);
    m_flags = (m_flags & ~uint32_t{0xFFFF}) | ClampStep(capacity / 2 + 1);
  }

  void MoveTo(uint32_t capacity) {
    T* items = new T[capacity]();
    for (uint32_t i = 0; i < m_count; ++i) items[i] = m_items[i];
    if (!(m_flags & kQyArrayForeignStorage)) delete[] m_items;
    m_flags &= ~uint32_t{kQyArrayForeignStorage};
    m_items = items;
    m_capacity = capacity;
  }

  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  uint32_t m_flags;
  T* m_items = nullptr;
};
