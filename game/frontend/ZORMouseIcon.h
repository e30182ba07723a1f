#pragma once
// The front end's mouse icon.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// The front end's mouse icon. Made by the game's control factory from its definition;
/// it reads, updates and draws nothing yet. Main thread only.
class ZORMouseIcon : public Gui::Control {
 public:
  explicit ZORMouseIcon(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};
