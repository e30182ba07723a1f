#pragma once
// The player's script event.

#include <cstdint>
#include <string>

#include "xq/logic/XQScriptEvent.h"

class ZORLogic;

/// The one script event through which the logic objects' scripts learn of
/// the player's interaction. `Trigger` takes a snapshot of the active
/// interact map (kind, mode, action, the object) and of the item in use,
/// clears the map's interaction, and leaves the event waiting until it is
/// reset: it never counts as seen by all objects, a script takes it. The
/// first game logic object of a core adds it to the core's events. Names
/// are copied. Main thread only.
class ZORPlayerScriptEvent : public XQScriptEvent {
 public:
  /// The game's one player script event.
  static ZORPlayerScriptEvent& Instance();

  /// Raises the event with a snapshot of the game logic's active interact
  /// map; nothing while it waits. The alias "player" must resolve ("Unable
  /// to find current 'player' getting current interactor"). The game logic
  /// sets the event's deadline.
  void Trigger() override;
  /// Seen by no object: 0.
  bool ObjectsSeen(std::uint32_t n) override;
  /// Back to the state of construction.
  void OnDone() override;
  /// With `onlyIfBooked` set and the booking clear nothing happens;
  /// otherwise everything is cleared and the active map accepts the next
  /// action.
  void Reset(std::int32_t onlyIfBooked);

  bool IsWaiting() const { return IsEventWaiting() != 0; }
  std::int32_t GetInteractionKind() const { return m_interactionKind; }
  std::int32_t GetMode() const { return m_mode; }
  std::int32_t GetActionId() const { return m_actionId; }
  /// The names; null when none.
  const char* GetInteractorName() const { return NameOrNull(m_interactor); }
  const char* GetObjectName() const { return NameOrNull(m_objectName); }
  const char* GetItemName() const { return NameOrNull(m_itemName); }
  const char* GetSelectedItemName() const { return NameOrNull(m_selectedItemName); }
  /// Takes the event: no longer waiting, everything else kept.
  void ClearWaiting() { XQScriptEvent::OnDone(); }
  /// A script that has taken an item-on-object interaction sets kind 0.
  void SetInteractionKind(std::int32_t kind) { m_interactionKind = kind; }
  /// Records an interaction as given (kind 1, no items) and raises the
  /// event, as a snapshot of an interact map would.
  void Record(std::int32_t actionId, const char* interactor, const char* objectName);
  void SetMode(std::int32_t mode) { m_mode = mode; }
  void SetItems(const char* item, const char* selectedItem) {
    m_itemName = item ? item : "";
    m_selectedItemName = selectedItem ? selectedItem : "";
  }
  void SetBooked(bool booked) { m_booked = booked; }
  bool IsBooked() const { return m_booked; }

 private:
  static const char* NameOrNull(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }
  void Clear();

  std::int32_t m_interactionKind = 0;
  std::int32_t m_mode = 0;
  std::int32_t m_actionId = 0;
  std::string m_interactor;
  std::string m_objectName;
  std::string m_itemName;
  std::string m_selectedItemName;
  bool m_booked = false;
};
