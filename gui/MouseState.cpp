#include "gui/MouseState.h"

namespace Gui {

void MouseState::Update(bool active, std::int32_t x, std::int32_t y, std::int32_t wheel,
                        std::uint32_t buttons) {
  m_bUpdated = true;
  m_bActive = active;
  m_x = x;
  m_y = y;
  m_wheel = wheel;
  m_previousButtons = m_buttons;
  m_buttons = buttons & (kLeft | kRight | kMiddle);
}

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
