#pragma once
// The GUI library's array of object pointers sorted by name hash.

#include <cstdint>
#include <cstring>

#include "gui/GString.h"
#include "gui/GuiArray.h"

namespace Gui {

/// An array of pointers to T in ascending order of the name hashes of the
/// objects (unsigned); among equal hashes the newest stands first. T gives
/// its key name as `const GString<char>& GetKeyName() const`. The array never
/// owns the objects. Main thread only.
template <typename T>
class GuiSortedPtrArray : public GuiArray<T*> {
 public:
  /// First and last position of a run of equal hashes; -1, -1 for none.
  struct Range {
    std::int32_t first = -1;
    std::int32_t last = -1;
  };

  /// Reserves `reserve` cells (none for 0).
  explicit GuiSortedPtrArray(std::int32_t reserve = 0) {
    if (reserve > 0) this->Grow(reserve);
  }

  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}

  /// The first position whose hash is not below `key`; the count when none.
  std::uint32_t LowerBound(std::uint32_t key) const {
    std::int32_t n = static_cast<std::int32_t>(this->GetCount());
    std::int32_t a = -1;
    while (n - a > 1) {
      const std::int32_t m = (a + n) / 2;
      if (HashAt(static_cast<std::uint32_t>(m)) >= key) {
        n = m;
      } else {
        a = m;
      }
    }
    return static_cast<std::uint32_t>(n);
  }

  /// The run of elements whose hash is `key`.
  Range FindRange(std::uint32_t key) const {
    const std::uint32_t first = LowerBound(key);
    Range range;
    if (first >= this->GetCount() || HashAt(first) != key) return range;
    std::uint32_t last = first;
    while (last + 1 < this->GetCount() && HashAt(last + 1) == key) ++last;
    range.first = static_cast<std::int32_t>(first);
    range.last = static_cast<std::int32_t>(last);
    return range;
  }

  /// The first element of that name (hash, then text), or null.
  T* Find(const GString<char>& name) const {
    const std::uint32_t key = name.GetHash();
    for (std::uint32_t i = LowerBound(key); i < this->GetCount(); ++i) {
      T* object = (*this)[i];
      const GString<char>& candidate = object->GetKeyName();
      if (candidate.GetHash() != key) break;
      if (candidate.Length() == name.Length() &&
          std::memcmp(candidate.c_str(), name.c_str(), name.Length()) == 0)
        return object;
    }
    return nullptr;
  }
  T* Find(const char* name) const { return Find(GString<char>(name)); }

  /// Inserts the object before those of equal hash.
  void InsertSorted(T* object) { this->InsertAt(LowerBound(object->GetKeyName().GetHash()), object); }

  /// Removes every occurrence of the object within its hash's run.
  void RemoveObject(const T* object) {
    const Range range = FindRange(object->GetKeyName().GetHash());
    if (range.first < 0) return;
    std::int32_t last = range.last;
    for (std::int32_t i = range.first; i <= last;) {
      if ((*this)[static_cast<std::uint32_t>(i)] == object) {
        this->RemoveAt(static_cast<std::uint32_t>(i));
        --last;
      } else {
        ++i;
      }
    }
  }

 private:
  std::uint32_t HashAt(std::uint32_t index) const { return (*this)[index]->GetKeyName().GetHash(); }
};

}  // namespace Gui
