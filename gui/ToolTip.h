#pragma once
// The tooltip box of the GUI root.

#include "gui/RenderRect.h"
#include "gui/TextRender.h"

namespace Gui {

class Control;
class Gui;
class MouseState;

/// Shows the tooltip text of the control under the mouse once the mouse
/// has rested on it for a second: white text of size 20 with a (1, 1)
/// shadow in a dark box inside a black frame, placed once near the mouse
/// and kept on the screen's right edge. Main thread only.
class ToolTip {
 public:
  static constexpr float kDelay = 1.0f;
  static constexpr GuiColour kBoxColour{50, 54, 57, 200};
  static constexpr GuiColour kFrameColour{0, 0, 0, 255};

  explicit ToolTip(Gui* gui = nullptr);
  virtual ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  /// The control under the mouse (not owned; null: none). The same control
  /// again changes nothing; one with a tooltip text starts a new second with
  /// the text as it is now; any other clears the tooltip.
  virtual void SetControl(Control* control);
  Control* GetControl() const { return m_pControl; }
  virtual void Update(float seconds, const MouseState& mouse);
  virtual void Render();

  bool IsShown() const { return m_pControl && m_timer >= kDelay; }
  const TextRender& GetText() const { return m_text; }
  const RenderRect& GetBox() const { return m_box; }
  const RenderRect& GetFrame() const { return m_frame; }

 private:
  Gui* m_pGui;
  float m_timer = 0.0f;
  Control* m_pControl = nullptr;
  TextRender m_text;
  RenderRect m_box;
  RenderRect m_frame;
};

}  // namespace Gui
