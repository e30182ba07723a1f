#pragma once
// The tooltip box of the GUI root.

namespace Gui {

class Control;
class MouseState;

/// Shows the hovered control's tooltip text near the mouse. Main thread only.
class ToolTip {
 public:
  ToolTip() = default;
  virtual ~ToolTip() = default;
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  /// The control whose text to show (not owned; null: none).
  virtual void SetControl(Control* control) { m_pControl = control; }
  Control* GetControl() const { return m_pControl; }
  virtual void Update(float /*seconds*/, const MouseState& /*mouse*/) {}
  virtual void Render() {}

 private:
  Control* m_pControl = nullptr;
};

}  // namespace Gui
