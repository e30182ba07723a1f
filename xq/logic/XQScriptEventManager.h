#pragma once
// The slots of the global script events that the logic core completes.

#include <cstdint>

class XQScriptEvent;

/// Slots in a script event manager.
inline constexpr std::uint32_t XQ_MAX_SCRIPT_EVENTS = 40;

/// 40 slots, each empty or naming a script event that lives elsewhere (the
/// manager owns none). Owned by the logic core, which updates it once per
/// logic step.
class XQScriptEventManager {
 public:
  XQScriptEventManager() = default;
  XQScriptEventManager(const XQScriptEventManager&) = delete;
  XQScriptEventManager& operator=(const XQScriptEventManager&) = delete;

  /// Puts the event into the lowest empty slot (the same event twice takes two
  /// slots). Asserts "ptrEvent"; all slots in use: "Unable to find slot for
  /// new specific event".
  void AddEvent(XQScriptEvent* ptrEvent);
  /// Slots in order: a waiting event sees n objects and, once complete, gets
  /// its `OnDone`. n is the number of game processes the last scheduling pass
  /// visited.
  void Update(std::uint32_t n);
  /// The event in a slot; null when empty or out of range.
  XQScriptEvent* GetEvent(std::uint32_t slot) const {
    return slot < XQ_MAX_SCRIPT_EVENTS ? m_events[slot] : nullptr;
  }

 private:
  XQScriptEvent* m_events[XQ_MAX_SCRIPT_EVENTS] = {};
};
