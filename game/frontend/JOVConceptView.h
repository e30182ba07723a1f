#pragma once
// The extras screen's view of one piece of concept art.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// The extras screen's view of one piece of concept art. Made by the game's control factory from its
/// definition; it reads, updates and draws nothing yet. Main thread only.
class JOVConceptView : public Gui::Control {
 public:
  explicit JOVConceptView(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};
