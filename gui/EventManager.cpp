/*
 * Registers signals and slots under their owner's name and connects them by name, both kinds going
 * through the same three templates. A lookup finds the owner's group first and then searches its
 * members one by one. Connecting finds the signal, then the slot, and lets the signal decide
 * whether the two fit. The lists hold plain pointers, so a member must be removed before it is
 * destroyed.
 */
#include "gui/EventManager.h"

#include "gui/Log.h"
#include "gui/SignalBase.h"
#include "gui/SlotBase.h"

namespace Gui {

namespace {

template <typename T>
void AddMember(GuiSortedPtrArray<Group<T>>& groups, const GString<char>& owner, T* member) {
  GuiArray<T*>& members = GroupOf(groups, owner).GetMembers();
  for (std::uint32_t i = 0; i < members.GetCount(); ++i) {
    // Names are unique within one owner's group, so a later namesake stays out and lookups keep
    // reaching the first. The rejected object can still be connected through its pointer.
    if (members[i]->GetName().Equals(member->GetName())) {
      Log("Gui::EventManager; Object with name %s ,in group %s, already exists, not adding to event manager",
          members[i]->GetName().c_str(), owner.c_str());
      return;
    }
  }
  members.Append(member);
}

template <typename T>
void RemoveMember(GuiSortedPtrArray<Group<T>>& groups, const GString<char>& owner, T* member) {
  // An owner without a group is passed over silently, and a group that loses its last member
  // remains.
  if (Group<T>* group = groups.Find(owner)) group->GetMembers().Remove(member);
}

template <typename T>
T* FindMember(const GuiSortedPtrArray<Group<T>>& groups, const char* owner, const char* name) {
  // A null owner becomes the empty name here, so it is looked up like any other.
  const GString<char> ownerName(owner);
  const Group<T>* group = groups.Find(ownerName);
  if (!group) {
    // Only a missing group is logged here. A missing name in an existing group returns null
    // silently, and the connecting methods add their own line.
    Log("Gui::EventManager; Could not find object %s in group %s", name ? name : "", ownerName.c_str());
    return nullptr;
  }
  const GuiArray<T*>& members = group->GetMembers();
  const char* wanted = name ? name : "";
  for (std::uint32_t i = 0; i < members.GetCount(); ++i) {
    if (std::strcmp(members[i]->GetName().c_str(), wanted) == 0) return members[i];
  }
  return nullptr;
}

}  // namespace

EventManager::EventManager() : m_signalGroups(256), m_slotGroups(256) {}

EventManager::~EventManager() {
  DeleteGroups(m_signalGroups);
  DeleteGroups(m_slotGroups);
}

bool EventManager::ConnectSignal(const char* signalOwner, const char* signalName, const char* slotOwner,
                                 const char* slotName) {
  // The signal is looked up first, so when both names are wrong only the signal is reported.
  SignalBase* signal = FindSignal(signalOwner, signalName);
  if (!signal) {
    Log("Gui::EventManager; Signal, Owner: %s Name: %s,could not be found for connecting",
        signalOwner ? signalOwner : "", signalName ? signalName : "");
    return false;
  }
  return Connect(signal, slotOwner, slotName);
}

bool EventManager::Connect(SignalBase* signal, const char* slotOwner, const char* slotName) {
  SlotBase* slot = FindSlot(slotOwner, slotName);
  if (!slot) {
    Log("Gui::EventManager; Slot, Owner: %s Name: %s,could not be found for connecting",
        slotOwner ? slotOwner : "", slotName ? slotName : "");
    return false;
  }
  // ConnectSignal has already ruled out null; this check serves direct callers.
  if (!signal) return false;
  // The signal refuses a slot of another message type, as when a MessageEmpty signal meets a
  // MessageBool slot.
  if (!signal->Connect(slot)) {
    Log("Gui::EventManager; Incompatible Event Types, Tring to connect %s to %s", signal->GetName().c_str(),
        slot->GetName().c_str());
    return false;
  }
  return true;
}

SignalBase* EventManager::FindSignal(const char* owner, const char* name) {
  return FindMember(m_signalGroups, owner, name);
}

SlotBase* EventManager::FindSlot(const char* owner, const char* name) {
  return FindMember(m_slotGroups, owner, name);
}

void EventManager::AddSignal(const GString<char>& owner, SignalBase* signal) {
  AddMember(m_signalGroups, owner, signal);
}

void EventManager::AddSlot(const GString<char>& owner, SlotBase* slot) {
  AddMember(m_slotGroups, owner, slot);
}

void EventManager::RemoveSignal(const GString<char>& owner, SignalBase* signal) {
  RemoveMember(m_signalGroups, owner, signal);
}

void EventManager::RemoveSlot(const GString<char>& owner, SlotBase* slot) {
  RemoveMember(m_slotGroups, owner, slot);
}

}  // namespace Gui
