#pragma once
// A slot that takes dropped icons.

#include "gui/DraggableReceiver.h"

namespace Gui {

/// A slot that takes dropped icons. Made by the control factory from its
/// definition; it reads, updates and draws nothing yet.
class DraggableReceiverSlot : public DraggableReceiver {
 public:
  explicit DraggableReceiverSlot(const ControlDef& definition) : DraggableReceiver(definition) {}
  void Init(const ControlDef& /*definition*/) override {}
  void Update(float /*seconds*/) override {}
  void Render() override {}
};

}  // namespace Gui
