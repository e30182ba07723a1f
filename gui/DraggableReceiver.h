#pragma once
// The base of controls that take dropped controls.

#include "gui/Control.h"
#include "gui/ControlDef.h"

namespace Gui {

/// The base of controls that take dropped controls. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class DraggableReceiver : public Control {
 public:
  explicit DraggableReceiver(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
