#pragma once
// The hacking editor's bin.

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/DraggableReceiverSlot.h"
#include "gui/Gui.h"

/// The editor's bin: shows its picture like any receiver slot and hands a
/// control dropped on it to the GUI's deferred deletion (done at the start
/// of the next input pass). It adds no signal of its own: the screen file
/// wires its "receive_drag" to the editor's "bin". Made by the game's
/// control factory. Main thread only.
class ZORHackingDeleteEntryControl : public Gui::DraggableReceiverSlot {
 public:
  explicit ZORHackingDeleteEntryControl(const Gui::ControlDef& definition)
      : Gui::DraggableReceiverSlot(definition) {}
  void ReceiveDrag(Gui::Control* control) override {
    if (GetGui()) GetGui()->DeleteLater(control);
  }
};
