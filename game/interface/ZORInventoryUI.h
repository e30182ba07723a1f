#pragma once
// The inventory's view on the GUI.

#include "game/interface/ZORInterfaceView.h"

/// The GUI side of the inventory: the strip of items on the inventory
/// layer. The items come with the inventory. Owned by the game logic. Main
/// thread only.
class ZORInventoryUI : public ZORInterfaceView {
 public:
  /// Back to its state at the start of a game.
  virtual void Reset() {}
};
