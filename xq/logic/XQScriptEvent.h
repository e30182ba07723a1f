#pragma once
// Global script events: raised by the logic or the game, completed by the
// script event manager on a later logic step.

#include <cstdint>

class XQLogicCore;

/// Base of the global script events. An event is raised by `Trigger` and
/// completes at the first update of the script event manager after that,
/// which then calls `OnDone`. The events are static objects; the manager does
/// not own them.
class XQScriptEvent {
 public:
  XQScriptEvent() = default;
  virtual ~XQScriptEvent() = default;
  XQScriptEvent(const XQScriptEvent&) = delete;
  XQScriptEvent& operator=(const XQScriptEvent&) = delete;

  /// Raises the event: waiting, no object has seen it yet.
  virtual void Trigger();
  /// n more objects have seen the event; always reports it complete. Asserts
  /// "m_isEventWaiting".
  virtual bool ObjectsSeen(std::uint32_t n);
  /// Resets the event: not waiting, count 0.
  virtual void OnDone();

  std::int32_t IsEventWaiting() const { return m_isEventWaiting; }
  std::uint32_t GetNumObjectsSeenEvent() const { return m_numObjectsSeenEvent; }

  /// The logic core the events reach, set by the core's constructor. Asserts
  /// "ptrLogicCore" and "!ms_ptrLogicCore".
  static void SetLogicCore(XQLogicCore* ptrLogicCore);
  /// Forgets the core; its destructor calls this so a later core can set itself.
  static void ClearLogicCore() { ms_ptrLogicCore = nullptr; }
  /// Asserts "ms_ptrLogicCore".
  static XQLogicCore* GetLogicCore();

 private:
  static XQLogicCore* ms_ptrLogicCore;

  std::int32_t m_isEventWaiting = 0;
  std::uint32_t m_numObjectsSeenEvent = 0;
};
