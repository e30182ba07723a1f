#pragma once
// The base of controls that take dropped controls.

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Signal.h"

namespace Gui {

/// A control that takes dropped controls: "receive_drag" is sent, then
/// `ReceiveDrag` adopts the control as the last child (by default).
class DraggableReceiver : public Control {
 public:
  explicit DraggableReceiver(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& definition) override;
  void Update(float /*seconds*/) override {}
  void Render() override {}
  Control* AsDragReceiver() override { return this; }

  /// How a drop reaches the receiver.
  void Receive(Control* control);
  virtual void ReceiveDrag(Control* control) { AddChild(control); }

 private:
  Signal<MessageEmpty>* m_pReceiveDrag = nullptr;
};

}  // namespace Gui
