#pragma once
// A growable array of engine strings, used for lists of names.

#include <cstdint>

#include "engine/common/QyString.h"

/// Growable array of `QyString`. Slots beyond the count hold no buffer. When
/// the array must grow it adds its growth step of slots, or, for step 0, one
/// eighth of the count (4 to 1024).
class QyStringArray {
 public:
  /// Empty array; the growth step is at least 8. A positive initial count is
  /// set with `SetSize`.
  explicit QyStringArray(int initialCount = 0, int growthStep = 0);
  ~QyStringArray();
  QyStringArray(const QyStringArray&) = delete;
  QyStringArray& operator=(const QyStringArray&) = delete;

  /// Sets the count, growing or shrinking the slots; a growth step other than
  /// -1 replaces the array's step. Count 0 frees the storage.
  void SetSize(int count, int growthStep = -1);
  /// Shares `s` at the index, growing the count to index + 1 when needed.
  void SetAtGrow(int index, const QyString& s);
  /// Appends `s` (shared); returns its index.
  int Add(const QyString& s);
  /// Makes this array share every string of the other one.
  void Assign(const QyStringArray& other);
  /// Releases every string and frees the storage; the growth step stays.
  void Clear();

  int GetCount() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  int GetGrowthStep() const { return m_growthStep; }
  /// The string at an index below the count (asserted).
  const QyString& GetAt(int index) const;
  QyString& operator[](int index);
  const QyString& operator[](int index) const { return GetAt(index); }

 private:
  int m_capacity = 0;
  int m_growthStep = 8;
  int m_count = 0;
  QyString* m_items = nullptr;
};
