#pragma once
// The base of the GUI's signals: named senders of messages.

#include "gui/GString.h"
#include "gui/GuiLinkedList.h"

namespace Gui {

class EventManager;
class SlotBase;

/// A signal registered with an event manager under (owner, name) from
/// construction to destruction. The connections and the sending are its
/// message type's (`Signal<M>`). Main thread only.
class SignalBase : public GuiLinkedList<SignalBase> {
 public:
  /// Registers with `manager` (none for null).
  SignalBase(EventManager* manager, const char* owner, const char* name);
  ~SignalBase() override;

  /// Connects a slot of a compatible type; false, and nothing changes, otherwise.
  virtual bool Connect(SlotBase* slot) = 0;
  /// Takes the slot's first connection out, and this signal's first entry out
  /// of the slot's list.
  virtual void Disconnect(SlotBase* slot) = 0;
  /// Disconnects every slot.
  virtual void DisconnectAll() = 0;

  const GString<char>& GetOwner() const { return m_owner; }
  const GString<char>& GetName() const { return m_name; }
  /// The registry's key: the name within the owner's group.
  const GString<char>& GetKeyName() const { return m_name; }
  EventManager* GetEventManager() const { return m_pEventManager; }

 private:
  EventManager* m_pEventManager;
  GString<char> m_owner;
  GString<char> m_name;
};

}  // namespace Gui
