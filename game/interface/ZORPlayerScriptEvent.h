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

  /// Records an interaction (kind 1) and raises the event.
  void Trigger(std::int32_t actionId, const char* interactor, const char* target);
  /// Seen by no object: 0.
  bool ObjectsSeen(std::uint32_t n) override;
  /// With `flag` 1 and the booking flag clear nothing happens; otherwise
  /// everything is cleared.
  void Reset(std::int32_t flag);

  bool IsWaiting() const { return IsEventWaiting() != 0; }
  /// Takes the event: no longer waiting, everything else kept.
  void ClearWaiting() { XQScriptEvent::OnDone(); }
  std::int32_t GetActionId() const { return m_actionId; }
  const char* GetInteractorName() const { return m_interactor.c_str(); }
  const char* GetTargetName() const { return m_target.c_str(); }
  /// The interaction kind (0 none; 1, 2 or 3) and the interact map's mode
  /// (5 while an inventory item is in use).
  std::int32_t GetKind() const { return m_kind; }
  void SetKind(std::int32_t kind) { m_kind = kind; }
  std::int32_t GetMode() const { return m_mode; }
  void SetMode(std::int32_t mode) { m_mode = mode; }
  /// The inventory item in use and the second item of a combination; null
  /// when none is named.
  const char* GetItemName() const { return m_item.empty() ? nullptr : m_item.c_str(); }
  const char* GetSecondItemName() const { return m_secondItem.empty() ? nullptr : m_secondItem.c_str(); }
  void SetItems(const char* item, const char* secondItem) {
    m_item = item ? item : "";
    m_secondItem = secondItem ? secondItem : "";
  }
  void SetBooked(bool booked) { m_booked = booked; }
  bool IsBooked() const { return m_booked; }

 private:
  using XQScriptEvent::Trigger;

  std::int32_t m_actionId = 0;
  std::int32_t m_kind = 0;
  std::int32_t m_mode = 0;
  std::string m_item;
  std::string m_secondItem;
  std::string m_interactor;
  std::string m_target;
  bool m_booked = false;
};
