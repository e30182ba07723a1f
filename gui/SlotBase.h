#pragma once
// The base of the GUI's slots: named receivers of signals.

#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/GuiLinkedList.h"
#include "gui/WantsRTTInfo.h"

namespace Gui {

class EventManager;
class SignalBase;

/// A named receiver registered with an event manager under (owner, name).
/// It lists the signals connected to it (a signal twice when connected
/// twice). Its destructor disconnects every entry and unregisters. Main
/// thread only.
class SlotBase : public WantsRTTInfo, public GuiLinkedList<SlotBase> {
 public:
  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(nullptr);
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }

  SlotBase() = default;
  ~SlotBase() override;

  /// Stores the manager and names and registers with the manager.
  void Register(EventManager* manager, const char* owner, const char* name);

  const GString<char>& GetOwner() const { return m_owner; }
  const GString<char>& GetName() const { return m_name; }
  /// The registry's key: the name within the owner's group.
  const GString<char>& GetKeyName() const { return m_name; }

  void AddSignal(SignalBase* signal) { m_signals.Append(signal); }
  /// Removes the first entry of `signal` (nothing when absent).
  void RemoveSignal(SignalBase* signal) { m_signals.Remove(signal); }
  const GuiArray<SignalBase*>& GetSignals() const { return m_signals; }

 private:
  EventManager* m_pEventManager = nullptr;
  GString<char> m_owner;
  GString<char> m_name;
  GuiArray<SignalBase*> m_signals;
};

}  // namespace Gui
