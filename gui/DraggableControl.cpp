/*
 * Turns a left press, mouse moves and a release into either a click or a drag between parents. The
 * press takes the capture, moves add up until the threshold is passed, and the release settles
 * where the control goes. Init must run first, since the signals it creates are used without a
 * null check.
 */
#include "gui/DraggableControl.h"

#include "gui/CapturedControl.h"
#include "gui/ControlHelpers.h"
#include "gui/DraggableReceiver.h"
#include "gui/MouseState.h"

namespace Gui {

void DraggableControl::Init(const ControlDef& /*definition*/) {
  m_pStartDrag = AddControlSignal<MessageEmpty>(*this, "start_drag");
  m_pLeftReleased = AddControlSignal<MessageEmpty>(*this, "left_released");
  m_pRightReleased = AddControlSignal<MessageEmpty>(*this, "right_released");
}

void DraggableControl::OnLeftPressed() {
  m_movementX = 0;
  m_movementY = 0;
  CapturedControl::Set(this);
}

void DraggableControl::OnMouseMove(const MouseState& mouse) {
  if (CapturedControl::Get() != this || m_bDragging || !CanDrag()) return;
  m_movementX += mouse.GetMovementX();
  m_movementY += mouse.GetMovementY();
  // Sums are signed, so moving 5 right and 5 left cancels out. A sum of 7 still waits; 8 starts
  // the drag.
  const auto within = [](std::int32_t sum) { return sum >= -kDragThreshold && sum <= kDragThreshold; };
  if (within(m_movementX) && within(m_movementY)) return;
  m_bDragging = true;
  const Vector2 size = GetSize();
  SetPosition(-size.x / 2.0f, -size.y / 2.0f);
  m_pPreviousParent = GetParent();
  if (m_pPreviousParent) m_pPreviousParent->RemoveChild(this);
  if (GetGui()) GetGui()->AttachToDragLayer(this);
  m_pStartDrag->EmitEmpty();
  OnDragStart();
}

void DraggableControl::OnLeftReleased() {
  if (m_bDragging) {
    m_bDragging = false;
    Control* target = nullptr;
    if (GetGui()) {
      GetGui()->ClearDragLayer();
      target = GetGui()->GetControlUnderMouse();
    }
    // The offset is now relative to the new parent, so a returned control sits at its corner, not
    // where it was picked up.
    SetPosition(0.0f, 0.0f);
    Control* receiver = target ? target->AsDragReceiver() : nullptr;
    if (!receiver && m_pPreviousParent) receiver = m_pPreviousParent->AsDragReceiver();
    if (receiver) {
      static_cast<DraggableReceiver*>(receiver)->Receive(this);
    } else if (m_pPreviousParent) {
      m_pPreviousParent->AddChild(this);
    }
  } else {
    m_pLeftReleased->EmitEmpty();
    OnClick();
  }
  CapturedControl::Set(nullptr);
}

}  // namespace Gui
