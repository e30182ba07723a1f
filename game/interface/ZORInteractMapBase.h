#pragma once
// The base of the game's interact maps.

#include "gui/GString.h"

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

 protected:
  Gui::GString<char> m_currentDisplayName;
};

inline ZORInteractMapBase::~ZORInteractMapBase() = default;
