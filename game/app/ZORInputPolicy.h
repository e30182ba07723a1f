#pragma once
// The game's filter of GUI input while the game runs.

#include "gui/Gui.h"

/// The GUI input policy of the game: which GUI input reaches the game while
/// it runs. So far it lets everything through; the mouse's own rules come
/// with it. Main thread only.
class ZORInputPolicy : public Gui::InputPolicy {
 public:
  ZORInputPolicy() = default;
};
