#pragma once
// The GUI library's array of object pointers sorted by name hash.

#include <cstdint>
#include <cstring>
#include <vector>

#include "gui/GString.h"
#include "gui/GuiArray.h"

namespace Gui {

/// An array of pointers to T in ascending order of the name hashes of the
/// objects (unsigned); among equal hashes the newest stands first. T gives
/// its key name as `const GString<char>& GetKeyName() const`. The array never
/// owns the objects. Main thread only.
///
/// Beside the cells the array keeps each element's hash in a plain parallel
/// table, and the last hash of each block of 16 in a smaller one, so a search
/// reads plain words rather than the cell, the object and its name, and
/// halves only the small table before counting within one block. An array
/// searched by name many times between changes also keeps an open-addressed
/// index from a second, stronger hash of each distinct name (the name hash
/// of the order is weak: names alike but for a few characters often share
/// it) to the first object of that name, so such a `Find` hashes the text,
/// makes one probe and reads one object; the index
/// is made again only once the searches since the last change number a
/// sixteenth of the elements (until then `Find` searches the hashes), so a
/// mix of changes and searches never pays for it more than the searches
/// themselves cost. Every change of the elements goes through this class's
/// operations (InsertAt and what calls it, AddDefault, RemoveAt, Remove,
/// Clear), which keep those tables in step; an element is not to be replaced
/// through its cell, and an object's name does not change while it is in the
/// array (a renamed object is removed and inserted again).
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
    if (reserve > 0) {
      this->Grow(reserve);
      m_hashes.reserve(static_cast<std::size_t>(reserve));
    }
  }

  /// Puts `value` at `index` as the plain array does; its hash is read at
  /// the next search (`InsertSorted` knows it at once).
  T*& InsertAt(std::uint32_t index, T* const& value) override {
    if (index > this->GetCount()) index = this->GetCount();
    m_hashes.insert(m_hashes.begin() + index, 0);
    m_hashesStale = true;
    Changed();
    return GuiArray<T*>::InsertAt(index, value);
  }
  /// The new cell is filled by the caller, so its hash is read again at the
  /// next search.
  T*& AddDefault() override {
    m_hashes.push_back(0);
    m_hashesStale = true;
    Changed();
    return GuiArray<T*>::AddDefault();
  }
  void RemoveAt(std::uint32_t index) {
    if (index >= this->GetCount()) return;
    m_hashes.erase(m_hashes.begin() + index);
    Changed();
    GuiArray<T*>::RemoveAt(index);
  }
  bool Remove(T* const& value) {
    const std::int32_t index = this->IndexOf(value);
    if (index < 0) return false;
    RemoveAt(static_cast<std::uint32_t>(index));
    return true;
  }
  void Clear() {
    m_hashes.clear();
    m_hashesStale = false;
    Changed();
    GuiArray<T*>::Clear();
  }

  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}

  /// The first position whose hash is not below `key`; the count when none.
  std::uint32_t LowerBound(std::uint32_t key) const {
    const std::uint32_t count = this->GetCount();
    if (count == 0) return 0;
    const std::uint32_t* hashes = Hashes();
    // The blocks whose last hash is below the key come first: they are
    // found in the small table of block ends, then the answer among the
    // block's own hashes by counting, without a chain of dependent steps.
    const std::vector<std::uint32_t>& ends = BlockEnds();
    const std::uint32_t first =
        kBlock * FirstNotBelow(ends.data(), static_cast<std::uint32_t>(ends.size()), key);
    const std::uint32_t end = count - first < kBlock ? count : first + kBlock;
    std::uint32_t below = 0;
    for (std::uint32_t i = first; i < end; ++i) below += hashes[i] < key ? 1u : 0u;
    return first + below;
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
    if (IndexReady()) {
      const std::uint64_t text = TextHash(name.c_str(), name.Length());
      const std::uint32_t mask = static_cast<std::uint32_t>(m_index.size()) - 1;
      for (std::uint32_t slot = FirstSlot(text);; slot = (slot + 1) & mask) {
        const IndexEntry& entry = m_index[slot];
        if (!entry.object) return nullptr;
        if (entry.text == static_cast<std::uint32_t>(text) && SameName(entry.object, name))
          return entry.object;
      }
    }
    const std::uint32_t key = name.GetHash();
    for (std::uint32_t i = LowerBound(key); i < this->GetCount() && m_hashes[i] == key; ++i) {
      T* object = (*this)[i];
      if (SameName(object, name)) return object;
    }
    return nullptr;
  }
  T* Find(const char* name) const { return Find(GString<char>(name)); }

  /// Inserts the object before those of equal hash.
  void InsertSorted(T* object) {
    const std::uint32_t hash = object->GetKeyName().GetHash();
    const std::uint32_t index = LowerBound(hash);
    m_hashes.insert(m_hashes.begin() + index, hash);
    Changed();
    GuiArray<T*>::InsertAt(index, object);
  }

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
  // Hashes per block of the search.
  static constexpr std::uint32_t kBlock = 16;
  // A slot of the index: the low half of a name's text hash and the first
  // object of that name; an empty slot has no object.
  struct IndexEntry {
    std::uint32_t text = 0;
    T* object = nullptr;
  };

  static bool SameName(const T* object, const GString<char>& name) {
    const GString<char>& candidate = object->GetKeyName();
    return candidate.Length() == name.Length() &&
           std::memcmp(candidate.c_str(), name.c_str(), name.Length()) == 0;
  }

  // Every change: the block ends and the index are made again when next
  // needed.
  void Changed() {
    m_blockEndsStale = true;
    m_indexStale = true;
    m_findsSinceChange = 0;
  }

  // The text hash of the index: eight characters a step, each step a
  // multiply that stirs every bit of the word into the high half.
  static std::uint64_t TextHash(const char* text, std::uint32_t length) {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = length * kMix;
    std::uint32_t at = 0;
    for (; at + 8 <= length; at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text + at, 8);
      hash = (hash ^ word) * kMix;
      hash ^= hash >> 32;
    }
    if (at < length) {
      std::uint64_t word = 0;
      std::memcpy(&word, text + at, length - at);
      hash = (hash ^ word) * kMix;
      hash ^= hash >> 32;
    }
    return hash;
  }

  // The first slot of a text hash's probe sequence: the high bits of another
  // mix than the low half kept in the slot.
  std::uint32_t FirstSlot(std::uint64_t text) const {
    return static_cast<std::uint32_t>((text * 0xC2B2AE3D27D4EB4Full) >> m_indexShift);
  }

  // Whether `Find` may use the index: made again once enough searches came
  // since the last change.
  bool IndexReady() const {
    if (!m_indexStale) return true;
    const std::uint32_t count = this->GetCount();
    if (count == 0 || ++m_findsSinceChange < count / kBlock + 4) return false;
    BuildIndex();
    return true;
  }

  // The index over the distinct names, each with its first object in the
  // array's order, its slots at least twice as many as the elements (so a
  // probe sequence ends at an empty slot).
  void BuildIndex() const {
    const std::uint32_t count = this->GetCount();
    std::uint32_t bits = 4;
    while ((1u << bits) < 2 * count) ++bits;
    m_indexShift = 64 - bits;
    m_index.assign(std::size_t{1} << bits, IndexEntry());
    const std::uint32_t mask = (1u << bits) - 1;
    for (std::uint32_t i = 0; i < count; ++i) {
      T* object = (*this)[i];
      if (!object) continue;
      const GString<char>& name = object->GetKeyName();
      const std::uint64_t text = TextHash(name.c_str(), name.Length());
      std::uint32_t slot = FirstSlot(text);
      bool seen = false;
      for (; m_index[slot].object; slot = (slot + 1) & mask) {
        const IndexEntry& entry = m_index[slot];
        if (entry.text == static_cast<std::uint32_t>(text) && SameName(entry.object, name)) {
          seen = true;  // an earlier element of that name answers
          break;
        }
      }
      if (!seen) m_index[slot] = IndexEntry{static_cast<std::uint32_t>(text), object};
    }
    m_indexStale = false;
  }

  static std::uint32_t HashOf(const T* object) { return object ? object->GetKeyName().GetHash() : 0; }

  // The first of `n` ascending values not below `key`; n when none.
  static std::uint32_t FirstNotBelow(const std::uint32_t* values, std::uint32_t n, std::uint32_t key) {
    if (n == 0) return 0;
    const std::uint32_t* base = values;
    while (n > 1) {
      const std::uint32_t half = n / 2;
      // Arithmetic rather than a choice, so that no branch is guessed.
      base += static_cast<std::uint32_t>(base[half - 1] < key) * half;
      n -= half;
    }
    return static_cast<std::uint32_t>(base - values) + (*base < key ? 1u : 0u);
  }

  /// The hash table, read again from the elements after an AddDefault.
  const std::uint32_t* Hashes() const {
    if (m_hashesStale) {
      for (std::uint32_t i = 0; i < this->GetCount(); ++i) m_hashes[i] = HashOf((*this)[i]);
      m_hashesStale = false;
      m_blockEndsStale = true;
    }
    return m_hashes.data();
  }
  std::uint32_t HashAt(std::uint32_t index) const { return Hashes()[index]; }

  /// The last hash of each whole block, made again after any change.
  const std::vector<std::uint32_t>& BlockEnds() const {
    if (m_blockEndsStale) {
      m_blockEnds.resize(this->GetCount() / kBlock);
      for (std::size_t j = 0; j < m_blockEnds.size(); ++j) m_blockEnds[j] = m_hashes[(j + 1) * kBlock - 1];
      m_blockEndsStale = false;
    }
    return m_blockEnds;
  }

  mutable std::vector<std::uint32_t> m_hashes;
  mutable std::vector<std::uint32_t> m_blockEnds;
  mutable bool m_hashesStale = false;
  mutable bool m_blockEndsStale = false;
  mutable std::vector<IndexEntry> m_index;
  mutable std::uint32_t m_indexShift = 60;
  mutable std::uint32_t m_findsSinceChange = 0;
  mutable bool m_indexStale = true;
};

}  // namespace Gui
