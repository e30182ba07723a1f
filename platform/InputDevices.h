#pragma once
// The input devices of the machine, in place of DirectInput 8: enumeration,
// opening, and the mouse cursor's position relative to a window.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/InputDevice.h"
#include "platform/Rect.h"

namespace platform {

class Window;

/// Lists and opens input devices. The system keyboard and the system mouse
/// are always listed; game controllers as they are attached. Main thread
/// only.
class InputDevices {
 public:
  virtual ~InputDevices() = default;

  /// The devices attached now: the keyboard, the mouse, then the game
  /// controllers in the order the system lists them.
  virtual std::vector<InputDeviceInfo> Enumerate() = 0;

  /// Opens the system keyboard for `window`; null when it cannot be opened.
  virtual std::unique_ptr<KeyboardDevice> OpenKeyboard(const Window& window) = 0;
  /// Opens the system mouse for `window`; null when it cannot be opened.
  virtual std::unique_ptr<MouseDevice> OpenMouse(const Window& window) = 0;
  /// Opens the game controller of an enumerated instance for `window`; null
  /// when it is not attached or cannot be opened.
  virtual std::unique_ptr<GamepadDevice> OpenGamepad(uint64_t instance, const Window& window) = 0;

  /// The cursor position in `window`'s client coordinates (it may lie
  /// outside the client area); (0, 0) for a window of another platform.
  virtual Point CursorPosition(const Window& window) = 0;
  /// Moves the cursor to a point given in `window`'s client coordinates.
  /// The move is not reported as mouse movement.
  virtual void SetCursorPosition(const Window& window, Point client) = 0;
};

}  // namespace platform
