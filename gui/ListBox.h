#pragma once
// A scrolling list with a selection.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A scrolling list with a selection. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class ListBox : public Control {
 public:
  explicit ListBox(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
