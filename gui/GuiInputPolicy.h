#pragma once
// The GUI's own mouse policy, first in the chain.

#include "gui/InputPolicy.h"

namespace Gui {

class Control;

/// Sends the mouse buttons to the hovered control and keeps the focused
/// one; it handles the events exactly when a control is hovered, so a click
/// on empty space reaches the game's policy. Main thread only.
class GuiInputPolicy : public InputPolicy {
 public:
  /// The control under the mouse (null: none): the old one gets its exit and
  /// hover-stop calls, the new one its enter and hover-start calls.
  void SetHovered(Control* control);
  Control* GetHovered() const { return m_pHovered; }
  Control* GetFocused() const { return m_pFocused; }
  /// Whether the control is the hovered or the focused one.
  bool RefersTo(const Control* control) const {
    return control && (control == m_pHovered || control == m_pFocused);
  }
  /// Forgets a control being destroyed.
  void ForgetControl(const Control* control);

  void OnLeftPressed() override;
  void OnRightPressed() override;
  void OnLeftHeld() override;
  void OnRightHeld() override;
  void OnLeftReleased() override;
  void OnRightReleased() override;
  bool IsHandled() const override { return m_pHovered != nullptr; }

 private:
  Control* m_pHovered = nullptr;
  Control* m_pFocused = nullptr;
};

}  // namespace Gui
