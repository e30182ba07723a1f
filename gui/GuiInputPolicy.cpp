/*
 * Turns mouse button events into calls on the hovered control and moves the focus along with them.
 * Any such call may destroy the control and come back through ForgetControl, so the code that goes
 * on after a call reads m_pHovered again instead of keeping a copy.
 */
#include "gui/GuiInputPolicy.h"

#include "gui/Control.h"

namespace Gui {

void GuiInputPolicy::SetHovered(Control* control) {
  if (control == m_pHovered) return;
  // A handler may destroy its control (ForgetControl clears the reference):
  // a control gone gets no further call.
  if (Control* old = m_pHovered) {
    old->OnMouseExit();
    if (m_pHovered == old) old->OnHoverStop();
  }
  m_pHovered = control;
  if (control) {
    control->OnMouseEnter();
    if (m_pHovered == control) control->OnHoverStart();
  }
}

void GuiInputPolicy::ForgetControl(const Control* control) {
  if (m_pHovered == control) m_pHovered = nullptr;
  if (m_pFocused == control) m_pFocused = nullptr;
}

void GuiInputPolicy::OnLeftPressed() {
  if (!m_pHovered) return;
  m_pHovered->OnLeftPressed();
  // The handler may have left the hovered control gone (ForgetControl).
  if (m_pHovered && m_pFocused != m_pHovered) {
    if (m_pFocused) m_pFocused->OnFocusLost();
    m_pFocused = m_pHovered;
    if (m_pFocused) m_pFocused->OnFocusGained();
  }
}

// The focus is taken from m_pHovered after the handler has run, so a control destroyed by it
// leaves the focus null and gets no focus call.
void GuiInputPolicy::OnRightPressed() {
  m_pFocused = nullptr;
  if (!m_pHovered) return;
  m_pHovered->OnRightPressed();
  m_pFocused = m_pHovered;
  if (m_pFocused) m_pFocused->OnFocusGained();
}

void GuiInputPolicy::OnLeftHeld() {
  m_pFocused = nullptr;
  if (m_pHovered) m_pHovered->OnLeftHeld();
}

void GuiInputPolicy::OnRightHeld() {
  m_pFocused = nullptr;
  if (m_pHovered) m_pHovered->OnRightHeld();
}

void GuiInputPolicy::OnLeftReleased() {
  m_pFocused = nullptr;
  if (!m_pHovered) return;
  m_pHovered->OnLeftReleased();
  // The sound comes with the release, and not for a control the handler destroyed.
  if (m_pHovered) m_pHovered->OnPressSound();
}

void GuiInputPolicy::OnRightReleased() {
  m_pFocused = nullptr;
  if (m_pHovered) m_pHovered->OnRightReleased();
}

}  // namespace Gui
