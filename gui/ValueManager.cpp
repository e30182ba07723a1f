#include "gui/ValueManager.h"

#include "gui/ValueInBase.h"
#include "gui/ValueOutBase.h"

namespace Gui {

namespace {

template <typename T>
void Add(GuiSortedPtrArray<Group<T>>& groups, T* member) {
  GroupOf(groups, member->GetOwner()).GetMembers().Append(member);
}

template <typename T>
void Remove(GuiSortedPtrArray<Group<T>>& groups, T* member) {
  if (Group<T>* group = groups.Find(member->GetOwner())) group->GetMembers().Remove(member);
}

template <typename T>
T* FindIn(const GuiSortedPtrArray<Group<T>>& groups, const char* owner, const char* name) {
  const Group<T>* group = groups.Find(GString<char>(owner));
  if (!group) return nullptr;
  const GString<char> wanted(name);
  const GuiArray<T*>& members = group->GetMembers();
  for (std::uint32_t i = 0; i < members.GetCount(); ++i) {
    if (members[i]->GetName().Equals(wanted)) return members[i];
  }
  return nullptr;
}

}  // namespace

ValueManager::ValueManager() : m_outputs(20), m_inputs(20) {}

ValueManager::~ValueManager() {
  DeleteGroups(m_outputs);
  DeleteGroups(m_inputs);
}

void ValueManager::AddOutput(ValueOutBase* output) {
  Add(m_outputs, output);
}
void ValueManager::AddInput(ValueInBase* input) {
  Add(m_inputs, input);
}
void ValueManager::RemoveOutput(ValueOutBase* output) {
  Remove(m_outputs, output);
}
void ValueManager::RemoveInput(ValueInBase* input) {
  Remove(m_inputs, input);
}

ValueOutBase* ValueManager::FindOutput(const char* owner, const char* name) const {
  return FindIn(m_outputs, owner, name);
}

ValueInBase* ValueManager::FindInput(const char* owner, const char* name) const {
  return FindIn(m_inputs, owner, name);
}

}  // namespace Gui
