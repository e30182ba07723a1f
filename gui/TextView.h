#pragma once
// A scrolling text view with links.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A scrolling text view with links. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class TextView : public Control {
 public:
  explicit TextView(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
