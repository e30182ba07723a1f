#pragma once
// A list of animation files with the flags they are wanted with.

#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>

/// A singly linked list of entries {file name, flags, new flags}, in the order
/// they were appended. Names are not copied: they must outlive the list.
/// Beside the list an index finds the first entry of a name at once.
class XQAnimationList {
 public:
  struct Entry {
    const char* fileName;
    std::int32_t flags;
    std::int32_t newFlags;
    Entry* next;
  };

  XQAnimationList() = default;
  XQAnimationList(const XQAnimationList&) = delete;
  XQAnimationList& operator=(const XQAnimationList&) = delete;

  /// Appends an entry and returns it.
  Entry* Append(const char* fileName, std::int32_t flags, std::int32_t newFlags);
  /// The first entry whose name is exactly equal (case-sensitive), or null.
  Entry* Find(const char* fileName) const;

  Entry* GetFirst() const { return m_first; }
  std::size_t GetCount() const { return m_entries.size(); }

 private:
  std::deque<Entry> m_entries;
  Entry* m_first = nullptr;
  Entry* m_last = nullptr;
  std::unordered_map<std::string_view, Entry*> m_index;
};
