#pragma once
// The input-device logic both backends share: the system keyboard and mouse
// fed with what the desktop reports, game controllers from the backend,
// acquisition that follows the window focus, and per-device movement.

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/InputDevices.h"
#include "platform/KeyCodeTable.h"
#include "platform/shared/GamepadSource.h"

namespace platform {

class ManagedWindow;
class MessageSystem;

/// Faults a test can switch on for one device instance.
enum class InputFault : uint8_t {
  Open,          ///< opening the device fails
  Capabilities,  ///< its object counts cannot be read
  Range,         ///< its axis ranges cannot be read
  Granularity,   ///< its axis granularities cannot be read
  Read,          ///< reading its state fails
};

/// `InputDevices` over one `MessageSystem`: a device can be acquired while
/// the window it was opened for has the focus. The keyboard's keys, the
/// mouse's buttons and the cursor are one state for every opened device;
/// mouse movement goes to each acquired mouse device separately, so that
/// two readers do not take each other's movement, and so do the presses and
/// releases of keys and buttons a device has not read yet (a click shorter
/// than the time between two reads is read as one press and one release by
/// each device). Main thread only.
class InputHub : public InputDevices {
 public:
  /// Instance of the system keyboard.
  static constexpr uint64_t KEYBOARD_INSTANCE = 1;
  /// Instance of the system mouse.
  static constexpr uint64_t MOUSE_INSTANCE = 2;

  explicit InputHub(MessageSystem& system);
  /// Devices still open afterwards answer Failed.
  ~InputHub() override;
  InputHub(const InputHub&) = delete;
  InputHub& operator=(const InputHub&) = delete;

  // InputDevices
  std::vector<InputDeviceInfo> Enumerate() override;
  std::unique_ptr<KeyboardDevice> OpenKeyboard(const Window* window) override;
  std::unique_ptr<MouseDevice> OpenMouse(const Window* window) override;
  std::unique_ptr<GamepadDevice> OpenGamepad(uint64_t instance, const Window* window) override;
  Point CursorPosition(const Window& window) override;
  void SetCursorPosition(const Window& window, Point client) override;

  // --- What the desktop reports ---------------------------------------

  /// A key went down or up.
  void KeyChanged(Scancode scancode, bool down);
  /// The mouse moved by (dx, dy) mickeys.
  void MouseMoved(int32_t dx, int32_t dy);
  /// The wheel turned by `delta` (120 per notch).
  void WheelTurned(int32_t delta);
  /// A mouse button (0 left, 1 right, 2 middle, 3 and 4 side) went down or up.
  void MouseButtonChanged(uint32_t index, bool down);
  /// The cursor is now at this screen position.
  void CursorMovedTo(Point screen) { cursor_ = screen; }

  /// The mouse opened from now on: its number of buttons (at most 8) and
  /// whether it has a wheel. A real mouse has 5 and a wheel.
  void SetMouseShape(uint32_t buttons, bool wheel);

  /// Switches a fault of one device instance on or off.
  void SetFault(uint64_t instance, InputFault fault, bool on);
  bool HasFault(uint64_t instance, InputFault fault) const;

  /// The objects of a game controller with these counts: the axes X, Y, Z,
  /// X rotation, Y rotation, Z rotation and then sliders, the buttons, the
  /// points of view; ids count from 0 in that order.
  static std::vector<InputObject> GamepadObjects(uint32_t axes, uint32_t buttons, uint32_t povs);

  class OpenDevice;

 protected:
  /// The game controllers attached now.
  virtual std::vector<InputDeviceInfo> EnumerateGamepads() = 0;
  /// Opens an attached game controller; null when there is none or it fails.
  virtual std::unique_ptr<GamepadSource> OpenGamepadSource(uint64_t instance) = 0;
  /// Moves the desktop's cursor to a client point of a window.
  virtual void WarpCursor(ManagedWindow& /*window*/, Point /*client*/) {}

  /// Cuts every opened device loose (it answers Failed from now on and lets
  /// go of its backend resources). A backend calls it before it shuts its
  /// devices down; the destructor calls it too.
  void OrphanAll();

  /// The live window of this platform that is `window`, or null.
  ManagedWindow* FindWindow(const Window& window) const;
  MessageSystem& system() { return system_; }

 private:
  friend class OpenDevice;

  bool IsFocused(const Window* window) const;

  MessageSystem& system_;
  std::vector<OpenDevice*> open_;
  std::bitset<512> keysDown_;  // by scancode
  std::array<uint8_t, 8> buttons_{};
  Point cursor_;
  uint32_t mouseButtons_ = 5;
  bool mouseWheel_ = true;
  std::set<std::pair<uint64_t, InputFault>> faults_;
};

}  // namespace platform
