/*
 * Shows a control's tooltip text in a framed box near the mouse once the control has been set for
 * kDelay seconds. SetControl picks the text and restarts the timer, Update counts and places the
 * box, and Render draws it.
 */
#include "gui/ToolTip.h"

#include "engine/common/QyFloatToInt.h"
#include "gui/Control.h"
#include "gui/CoordSystem.h"
#include "gui/Gui.h"
#include "gui/MouseState.h"

namespace Gui {

ToolTip::ToolTip(Gui* gui) : m_pGui(gui), m_text(gui), m_box(gui), m_frame(gui) {
  m_text.SetColour(GuiColour{});
  m_text.SetShadowOffset(1.0f, 1.0f);
  m_text.SetTextSize(20.0f);
  // The boxes have no image: they are drawn in their colours.
  m_box.SetColour(kBoxColour);
  m_box.SetPlain(true);
  m_frame.SetColour(kFrameColour);
  m_frame.SetPlain(true);
}

ToolTip::~ToolTip() = default;

void ToolTip::SetControl(Control* control) {
  // Setting the same control again must not restart the timer.
  if (control == m_pControl) return;
  ValueIn<GString<char16_t>>* tooltip = control ? control->GetTooltipInput() : nullptr;
  if (tooltip && !tooltip->Get().IsEmpty()) {
    m_pControl = control;
    m_timer = 0.0f;
    const GString<char16_t>& text = tooltip->Get();
    m_text.SetText(std::u16string_view(text.c_str(), text.Length()));
  } else {
    m_pControl = nullptr;
  }
}

void ToolTip::Update(float seconds, const MouseState& mouse) {
  if (!m_pControl) return;
  // True only until the delay has run out, so the box is placed once, in the frame that passes
  // kDelay, and does not follow the mouse.
  bool placing = false;
  if (m_timer < kDelay) {
    m_timer += seconds;
    placing = true;
  }
  if (m_timer < kDelay) return;
  m_text.Refresh();
  if (!placing) return;
  const float width = m_text.GetTotalWidth();
  const float height = m_text.GetTotalHeight();
  float x = static_cast<float>(mouse.GetX());
  if (mouse.GetX() < 4) x = 0.0f;
  const float screenWidth = m_pGui ? static_cast<float>(m_pGui->GetCoordSystem().GetLayoutWidth()) : 1024.0f;
  // Keeps 4 free at the right: width 100 on a 1024 screen gives at most x = 920.
  if (x + width + 4.0f > screenWidth) x = screenWidth - width - 4.0f;
  // Above the mouse, or below it near the top edge: 26 gives 4, 25 gives 55.
  const float y = static_cast<float>(mouse.GetY() < 26 ? mouse.GetY() + 30 : mouse.GetY() - 22);
  m_text.SetPosition(x, y);
  const std::int32_t left = QyFloatToInt(x);
  const std::int32_t top = QyFloatToInt(y);
  const std::int32_t w = QyFloatToInt(width);
  const std::int32_t h = QyFloatToInt(height);
  m_box.SetRect(left - 1, top - 1, w + 2, h + 2);
  m_frame.SetRect(left - 2, top - 2, w + 4, h + 4);
}

void ToolTip::Render() {
  if (!IsShown()) return;
  // Back to front: the frame reaches 1 beyond the box on each side and shows as its border.
  m_frame.Render();
  m_box.Render();
  m_text.Render(0.0f);
}

}  // namespace Gui
