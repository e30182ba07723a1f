#pragma once
// An icon the player drags onto receivers.

#include "gui/DraggableControl.h"

namespace Gui {

/// An icon the player drags onto receivers. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class DraggableIcon : public DraggableControl {
 public:
  explicit DraggableIcon(const ControlDef& definition) : DraggableControl(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
