#pragma once
// A piece of the hacking puzzle that the player drags.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// A piece of the hacking puzzle that the player drags. Made by the game's control factory from its
/// definition; it reads, updates and draws nothing yet. Main thread only.
class ZORHackingDragControl : public Gui::Control {
 public:
  explicit ZORHackingDragControl(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};
