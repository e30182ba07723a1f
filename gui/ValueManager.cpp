/*
 * Keeps raw pointers to value outputs and inputs, grouped by owner name, and connects the two
 * sides by name. Both lookups run through one template that picks the owner's group and then walks
 * its members. A connect call looks up the side it was given by name and has the input attach
 * itself to the output. A separate list pairs inputs with text keys, which ApplyLiterals hands to
 * ValueLinker again in list order.
 */
#include "gui/ValueManager.h"

#include "gui/Log.h"
#include "gui/ValueInBase.h"
#include "gui/ValueLinker.h"
#include "gui/ValueOutBase.h"

namespace Gui {

namespace {

template <typename T>
void Add(GuiSortedPtrArray<VGroup<T>>& groups, T* member) {
  GroupOf(groups, member->GetOwner()).GetMembers().Append(member);
}

template <typename T>
void Remove(GuiSortedPtrArray<VGroup<T>>& groups, T* member) {
  // A group stays in the array when its last member leaves, and an owner without a group is passed
  // over silently.
  if (VGroup<T>* group = groups.Find(member->GetOwner())) group->GetMembers().Remove(member);
}

template <typename T>
T* FindIn(const GuiSortedPtrArray<VGroup<T>>& groups, const char* owner, const char* name) {
  const VGroup<T>* group = groups.Find(GString<char>(owner));
  if (!group) return nullptr;
  const GString<char> wanted(name);
  const GuiArray<T*>& members = group->GetMembers();
  for (std::uint32_t i = 0; i < members.GetCount(); ++i) {
    // The lowest index wins, so a later duplicate is found only after the earlier one has been
    // removed.
    if (members[i]->GetName().Equals(wanted)) return members[i];
  }
  return nullptr;
}

}  // namespace

ValueManager::ValueManager() : m_outputs(20), m_inputs(20) {}

ValueManager::~ValueManager() {
  // Outputs call back into their manager from their destructors, so they must be destroyed before
  // it.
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
  // The key entry goes too, or ApplyLiterals would later reach a destroyed input. AddLocalString
  // refuses a second entry for an input, so the loop can stop at the first match.
  for (std::uint32_t i = 0; i < m_localStrings.GetCount(); ++i) {
    if (m_localStrings[i].input == input) {
      m_localStrings.RemoveAt(i);
      break;
    }
  }
  Remove(m_inputs, input);
}

void ValueManager::ConnectInput(ValueInBase* input, const char* owner, const char* name) {
  if (ValueOutBase* output = FindOutput(owner, name)) {
    input->ConnectTo(output);
  } else {
    Log("Gui::ValueManager; Failed to find output %s, in group %s", name, owner);
  }
}

void ValueManager::ConnectOutput(ValueOutBase* output, const char* owner, const char* name) {
  if (ValueInBase* input = FindInput(owner, name)) {
    input->ConnectTo(output);
  } else {
    Log("Gui::ValueManager; Failed to find input %s, in group %s", name, owner);
  }
}

void ValueManager::AddLocalString(ValueInBase* input, const char* key) {
  if (FindLocalString(input)) return;
  LocalStrValIn& entry = m_localStrings.AddDefault();
  entry.input = input;
  entry.key.Assign(key);
}

const char* ValueManager::FindLocalString(const ValueInBase* input) const {
  for (std::uint32_t i = 0; i < m_localStrings.GetCount(); ++i) {
    // The pointer leads into the entry's own string, so don't hold it across a change to the list.
    if (m_localStrings[i].input == input) return m_localStrings[i].key.c_str();
  }
  return nullptr;
}

void ValueManager::ApplyLiterals() {
  for (std::uint32_t i = 0; i < m_localStrings.GetCount(); ++i) {
    // A copy: the entry's cell stays, but the key is read while the input
    // takes its text.
    const GString<char> key(m_localStrings[i].key);
    ValueLinker::LinkLocalString(*this, m_localStrings[i].input, key.c_str());
  }
}

ValueOutBase* ValueManager::FindOutput(const char* owner, const char* name) const {
  return FindIn(m_outputs, owner, name);
}

ValueInBase* ValueManager::FindInput(const char* owner, const char* name) const {
  return FindIn(m_inputs, owner, name);
}

}  // namespace Gui
