#pragma once
// A beam of the hacking puzzle's grid.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// A beam of the hacking puzzle's grid. Made by the game's control factory from its definition;
/// it reads, updates and draws nothing yet. Main thread only.
class ZORHackingBeamControl : public Gui::Control {
 public:
  explicit ZORHackingBeamControl(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};
