/*
 * Appends entries to a chain and indexes them by name, so a lookup need not walk it.
 */
#include "xq/animation/XQAnimationList.h"

XQAnimationList::Entry* XQAnimationList::Append(const char* fileName, std::int32_t flags,
                                                std::int32_t newFlags) {
  // A deque keeps its elements in place when it grows at the end, so the links and indexed
  // pointers stay valid.
  Entry& entry = m_entries.emplace_back(Entry{fileName, flags, newFlags, nullptr});
  if (m_last) {
    m_last->next = &entry;
  } else {
    m_first = &entry;
  }
  m_last = &entry;
  // The first entry of a name stays the one found.
  if (fileName) m_index.emplace(std::string_view(fileName), &entry);
  return &entry;
}

XQAnimationList::Entry* XQAnimationList::Find(const char* fileName) const {
  if (!fileName) return nullptr;
  const auto found = m_index.find(std::string_view(fileName));
  return found == m_index.end() ? nullptr : found->second;
}
