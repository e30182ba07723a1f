#pragma once
// One item of a linear-menu control.

#include "gui/RenderRect.h"

namespace Gui {

class Gui;

/// One item of a linear-menu control: its background and its icon. Owned by
/// the control.
class JOVLinearMenuEntry {
 public:
  explicit JOVLinearMenuEntry(Gui* gui) : background(gui), icon(gui) {}

  RenderRect background;
  RenderRect icon;
};

}  // namespace Gui
