#pragma once
// The invisible drop target on each holder of the hacking grid.

#include "gui/ControlDef.h"
#include "gui/DraggableReceiver.h"

/// A holder's drop target: invisible, sending "receive_drag" when a cell's
/// picture is dropped on it. It takes a drop only while it holds no picture:
/// a drop on a taken holder goes back to the picture's own holder, as any
/// drop outside a receiver does. Made by the game's control factory. Main
/// thread only.
class ZORHackingDragSlotControl : public Gui::DraggableReceiver {
 public:
  explicit ZORHackingDragSlotControl(const Gui::ControlDef& definition)
      : Gui::DraggableReceiver(definition) {}
  Gui::Control* AsDragReceiver() override { return GetChildren().GetCount() == 0 ? this : nullptr; }
};
