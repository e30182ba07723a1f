#pragma once
// A horizontal slider with states.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// A horizontal slider with states. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class HorizSlider : public Control {
 public:
  explicit HorizSlider(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
