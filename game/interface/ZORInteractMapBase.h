#pragma once
// The base of the game's interact maps.

#include <cstdint>

#include "gui/GString.h"

class ZORButtonMap;
class ZORPointInteractMap;

/// An interact map: the hot spots near the player and the actions offered
/// on the current one. What the cursor shows comes from it: the icon of the
/// first action, the current hot spot's display name and whether an
/// inventory item is being used. The hot spots, the actions and their
/// filling come with the in-game interface. Owned by the game logic. Main
/// thread only.
class ZORInteractMapBase {
 public:
  ZORInteractMapBase() = default;
  virtual ~ZORInteractMapBase() = 0;
  ZORInteractMapBase(const ZORInteractMapBase&) = delete;
  ZORInteractMapBase& operator=(const ZORInteractMapBase&) = delete;

  /// Whether an inventory item is about to be used on a hot spot.
  virtual bool IsUsingInventoryItem() const { return false; }
  /// The icon name of the first offered action; null when there is none.
  virtual const char* GetFirstIcon() const { return nullptr; }

  /// The current hot spot's display name (empty: none).
  const char* GetCurrentDisplayName() const { return m_currentDisplayName.c_str(); }

  /// One logic step in the player's mode: true when the map saw activity.
  virtual bool Update(std::int32_t /*playerMode*/, float /*dt*/) { return false; }
  /// Forgets its hot spots; the map becomes current or stops being so.
  virtual void Reset() { m_currentAction = 0; }
  virtual void Activate() { m_active = true; }
  virtual void Deactivate() { m_active = false; }
  bool IsActive() const { return m_active; }
  /// Selects a hot spot (-1: none; the player stops looking at it).
  virtual void SetSelected(std::int32_t index) { m_selected = index; }
  std::int32_t GetSelected() const { return m_selected; }
  /// The action chosen on the current hot spot (0: none).
  std::int32_t GetCurrentAction() const { return m_currentAction; }
  void SetCurrentAction(std::int32_t action) { m_currentAction = action; }
  /// The name of the selected hot spot's object (null: none).
  virtual const char* GetSelectedObjectName() const { return nullptr; }
  /// The map as its kind, or null.
  virtual ZORPointInteractMap* AsPointInteractMap() { return nullptr; }
  virtual ZORButtonMap* AsButtonMap() { return nullptr; }

 protected:
  Gui::GString<char> m_currentDisplayName;
  std::int32_t m_currentAction = 0;
  std::int32_t m_selected = -1;
  bool m_active = false;
};

inline ZORInteractMapBase::~ZORInteractMapBase() = default;
