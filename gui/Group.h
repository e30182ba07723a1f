#pragma once
// The members of one owner name in the event manager.

#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/GuiSortedPtrArray.h"

namespace Gui {

/// An owner name and its members in registration order. The group never
/// owns its members.
template <typename T>
class Group {
 public:
  explicit Group(const GString<char>& owner) : m_owner(owner) {}

  const GString<char>& GetKeyName() const { return m_owner; }
  GuiArray<T*>& GetMembers() { return m_members; }
  const GuiArray<T*>& GetMembers() const { return m_members; }

 private:
  GString<char> m_owner;
  GuiArray<T*> m_members;
};

/// Deletes every group of a registry and empties it (the members live on).
template <typename T>
void DeleteGroups(GuiSortedPtrArray<Group<T>>& groups) {
  for (std::uint32_t i = 0; i < groups.GetCount(); ++i) delete groups[i];
  groups.Clear();
}

/// The owner's group, made and put at its sorted place when there is none.
template <typename T>
Group<T>& GroupOf(GuiSortedPtrArray<Group<T>>& groups, const GString<char>& owner) {
  Group<T>* group = groups.Find(owner);
  if (!group) {
    group = new Group<T>(owner);
    groups.InsertSorted(group);
  }
  return *group;
}

}  // namespace Gui
