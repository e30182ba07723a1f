#pragma once
// A line of text the player types.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A line of text the player types. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class EditBox : public Control {
 public:
  explicit EditBox(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
