#pragma once
// The GUI root's registry of signals and slots by owner name, and the
// connections by name.

#include "gui/GString.h"
#include "gui/Group.h"
#include "gui/GuiSortedPtrArray.h"

namespace Gui {

class SignalBase;
class SlotBase;

/// Keeps every signal and slot of a GUI root in groups by owner name (sorted
/// by the owner name's hash) and connects them by names, logging every
/// failure through `Gui::Log`. It never owns signals or slots; the groups
/// live until the manager does. Main thread only.
class EventManager {
 public:
  EventManager();
  ~EventManager();
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  /// Connects the signal (owner, name) to the slot (owner, name).
  bool ConnectSignal(const char* signalOwner, const char* signalName, const char* slotOwner,
                     const char* slotName);
  /// Connects `signal` to the slot (owner, name).
  bool Connect(SignalBase* signal, const char* slotOwner, const char* slotName);

  /// The first member of that name in the owner's group; null (logged when
  /// the owner has no group) when there is none.
  SignalBase* FindSignal(const char* owner, const char* name);
  SlotBase* FindSlot(const char* owner, const char* name);

  /// Registration by the constructors and destructors of signals and slots.
  void AddSignal(const GString<char>& owner, SignalBase* signal);
  void AddSlot(const GString<char>& owner, SlotBase* slot);
  void RemoveSignal(const GString<char>& owner, SignalBase* signal);
  void RemoveSlot(const GString<char>& owner, SlotBase* slot);

 private:
  GuiSortedPtrArray<Group<SignalBase>> m_signalGroups;
  GuiSortedPtrArray<Group<SlotBase>> m_slotGroups;
};

}  // namespace Gui
