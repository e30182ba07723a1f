#pragma once
// A box that toggles with its label.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A box that toggles with its label. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class Checkbox : public Control {
 public:
  explicit Checkbox(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
