#pragma once
// The members of one owner name in the event manager.

#include "gui/GString.h"
#include "gui/GuiArray.h"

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

}  // namespace Gui
