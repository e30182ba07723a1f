#pragma once
// A vertical scroll bar with auto-repeat.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A vertical scroll bar with auto-repeat. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class ScrollBarV : public Control {
 public:
  explicit ScrollBarV(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
