#pragma once
// A slot of the hacking puzzle's grid that takes a dragged piece.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// A slot of the hacking puzzle's grid that takes a dragged piece. Made by the game's control factory from
/// its definition; it reads, updates and draws nothing yet. Main thread only.
class ZORHackingDragSlotControl : public Gui::Control {
 public:
  explicit ZORHackingDragSlotControl(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};
