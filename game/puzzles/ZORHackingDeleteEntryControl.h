#pragma once
// The place a piece of the hacking puzzle is dropped to delete it.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// The place a piece of the hacking puzzle is dropped to delete it. Made by the game's control factory from
/// its definition; it reads, updates and draws nothing yet. Main thread only.
class ZORHackingDeleteEntryControl : public Gui::Control {
 public:
  explicit ZORHackingDeleteEntryControl(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};
