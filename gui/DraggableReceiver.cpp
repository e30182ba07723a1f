/*
 * Init must run before the first Receive, which emits through the signal pointer that Init fills
 * in.
 */
#include "gui/DraggableReceiver.h"

#include "gui/ControlHelpers.h"

namespace Gui {

void DraggableReceiver::Init(const ControlDef& /*definition*/) {
  m_pReceiveDrag = AddControlSignal<MessageEmpty>(*this, "receive_drag");
}

void DraggableReceiver::Receive(Control* control) {
  m_pReceiveDrag->EmitEmpty();
  ReceiveDrag(control);
}

}  // namespace Gui
