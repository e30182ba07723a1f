#pragma once
// A button of the front end's main menu.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// A button of the front end's main menu. Made by the game's control factory from its definition;
/// it reads, updates and draws nothing yet. Main thread only.
class JOVMainMenuButton : public Gui::Control {
 public:
  explicit JOVMainMenuButton(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};
