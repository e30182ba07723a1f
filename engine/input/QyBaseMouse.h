#pragma once
// Base of the engine's mice.

#include <cstdint>

#include "engine/input/QyInputDevice.h"

/// Logical buttons of a mouse.
enum : std::uint32_t {
  QY_MOUSE_LEFT = 0x10,
  QY_MOUSE_RIGHT = 0x20,
  QY_MOUSE_MIDDLE = 0x40,
  QY_MOUSE_FOURTH = 0x80,
  QY_MOUSE_FIFTH = 0x100,
};

/// Logical axes of a mouse.
enum : std::uint32_t {
  QY_MOUSE_AXIS_CURSOR_X = 0,  ///< virtual-screen units
  QY_MOUSE_AXIS_CURSOR_Y = 1,
  QY_MOUSE_AXIS_WHEEL = 2,     ///< notches turned at the last update
  QY_MOUSE_AXIS_MOTION_X = 3,  ///< movement at the last update
  QY_MOUSE_AXIS_MOTION_Y = 4,
};

/// A device of kind 1 (mouse). Main thread only.
class QyBaseMouse : public QyInputDevice {
 public:
  QyBaseMouse() : QyInputDevice(QY_INPUT_DEVICE_MOUSE) {}

  /// Moves the system cursor to (x, y) in virtual-screen units over the
  /// application's render window: client pixel = x / W * client width (and
  /// y alike), truncated toward zero, W x H being the window manager's
  /// virtual screen. Nothing without a render window.
  virtual void SetPosition(float x, float y);

  /// 1 while the cursor is shown; a reader that holds the cursor in place
  /// clears it meanwhile and sets it again afterwards.
  std::uint32_t GetCursorShown() const { return m_uiCursorShown; }
  void SetCursorShown(std::uint32_t shown) { m_uiCursorShown = shown; }

 private:
  std::uint32_t m_uiCursorShown = 1;
};
