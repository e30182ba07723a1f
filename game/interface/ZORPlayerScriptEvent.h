#pragma once
// The player's script event.

#include <cstdint>
#include <string>

#include "xq/logic/XQScriptEvent.h"

/// The one script event the player's interactions raise: what the player
/// chose (the action, the interactor and the target), waiting for a script
/// to take it. It never counts as seen by all objects: a script takes it.
/// The first game logic object of a core adds it to the core's events.
class ZORPlayerScriptEvent : public XQScriptEvent {
 public:
  /// The game's one player script event.
  static ZORPlayerScriptEvent& Instance();

  /// Records an interaction and raises the event.
  void Trigger(std::int32_t actionId, const char* interactor, const char* target);
  /// Seen by no object: 0.
  bool ObjectsSeen(std::uint32_t n) override;
  /// With `flag` 1 and the booking flag clear nothing happens; otherwise
  /// everything is cleared.
  void Reset(std::int32_t flag);

  bool IsWaiting() const { return IsEventWaiting() != 0; }
  std::int32_t GetActionId() const { return m_actionId; }
  const char* GetInteractorName() const { return m_interactor.c_str(); }
  const char* GetTargetName() const { return m_target.c_str(); }
  void SetBooked(bool booked) { m_booked = booked; }
  bool IsBooked() const { return m_booked; }

 private:
  using XQScriptEvent::Trigger;

  std::int32_t m_actionId = 0;
  std::string m_interactor;
  std::string m_target;
  bool m_booked = false;
};
