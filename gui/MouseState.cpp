/*
 * Turns each mouse reading into a layout point, a movement and two sets of buttons, which
 * GetButtonState compares to tell a press from a hold or a release. Movement and button edges are
 * relative to the previous Update, so a second call within a frame would replace the first one's
 * results.
 */
#include "gui/MouseState.h"

#include "engine/common/QyFloatToInt.h"
#include "gui/CoordSystem.h"

namespace Gui {

void MouseState::Update(bool active, std::int32_t x, std::int32_t y, std::int32_t wheel,
                        std::uint32_t buttons) {
  m_bUpdated = true;
  m_bActive = active;
  std::int32_t newX = x;
  std::int32_t newY = y;
  if (m_pCoordSystem) {
    const Vector2 ratio = m_pCoordSystem->GetLayoutToReference();
    newX = QyFloatToInt(static_cast<float>(x) * ratio.x);
    newY = QyFloatToInt(static_cast<float>(y) * ratio.y);
  }
  if (!m_bFirstUpdate) {
    // Wrapping, as the saturated ends of the range may meet.
    m_movementX =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(m_x) - static_cast<std::uint32_t>(newX));
    m_movementY =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(m_y) - static_cast<std::uint32_t>(newY));
  }
  m_bFirstUpdate = false;
  // The old point may be overwritten only now, after the movement was taken from it; the buttons
  // below are shifted in the same order.
  m_x = newX;
  m_y = newY;
  m_wheel = wheel;
  m_previousButtons = m_buttons;
  m_buttons = buttons & (kLeft | kRight | kMiddle);
}

// A mask of several buttons counts as down while any of them is, so pressing a second one during a
// hold is not PRESSED.
bool MouseState::GetButtonState(std::uint32_t button, std::int32_t kind) const {
  const bool now = (m_buttons & button) != 0;
  const bool before = (m_previousButtons & button) != 0;
  switch (kind) {
    case PRESSED:
      return now && !before;
    case DOWN:
      return now;
    case RELEASED:
      return !now && before;
    default:
      return false;
  }
}

}  // namespace Gui
