#pragma once
// The base of controls the player drags.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// The base of controls the player drags. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class DraggableControl : public Control {
 public:
  explicit DraggableControl(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
