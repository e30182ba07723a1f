#pragma once
// The game's mouse: the cursor over the set and the GUI.

#include <cstdint>

/// The PC mouse controller: whether it is active (not while disabled) and
/// the pointer, wheel and buttons of the last frame, which the application
/// hands to the GUI. Reading the device, the cursor and its pick come with
/// the input policy. Main thread only.
class ZORMouseController {
 public:
  explicit ZORMouseController(std::int32_t mode) : m_mode(mode) {}
  virtual ~ZORMouseController() = default;
  ZORMouseController(const ZORMouseController&) = delete;
  ZORMouseController& operator=(const ZORMouseController&) = delete;

  /// Makes the mouse inactive (the logo movies take no clicks).
  virtual void Disable() { m_bActive = false; }
  virtual void Enable() { m_bActive = true; }
  bool IsActive() const { return m_bActive; }
  std::int32_t GetMode() const { return m_mode; }

  /// The pointer's position, the wheel and the three buttons (bits 0..2) of
  /// the last frame.
  void SetState(std::int32_t x, std::int32_t y, std::int32_t wheel, std::uint32_t buttons) {
    m_x = x;
    m_y = y;
    m_wheel = wheel;
    m_buttons = buttons;
  }
  std::int32_t GetX() const { return m_x; }
  std::int32_t GetY() const { return m_y; }
  std::int32_t GetWheel() const { return m_wheel; }
  std::uint32_t GetButtons() const { return m_buttons; }

 private:
  std::int32_t m_mode;
  bool m_bActive = true;
  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_wheel = 0;
  std::uint32_t m_buttons = 0;
};
