#pragma once
// A node of the engine drawn as a control: one of the hacking puzzle's engine nodes.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// A node of the engine drawn as a control: one of the hacking puzzle's engine nodes. Made by the game's
/// control factory from its definition; it reads, updates and draws nothing yet. Main thread only.
class ZORQyvernNode : public Gui::Control {
 public:
  explicit ZORQyvernNode(const Gui::ControlDef& definition) : Gui::Control(definition) {}
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};
