#pragma once
// The interact map of the keyboard and pad controls.

#include "game/interface/ZORInteractMapPopulate.h"

/// The interact map that offers the hot spots near the player on buttons.
/// Owned by the game logic. Main thread only.
class ZORButtonMap : public ZORInteractMapPopulate {
 public:
  ZORButtonMap* AsButtonMap() override { return this; }
};
