#pragma once
// Scripted input devices: a test presses keys, moves the mouse, attaches
// game controllers and sets their controls, and switches device faults on.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/shared/InputHub.h"

namespace platform {

/// The headless platform's input devices. The system keyboard and mouse are
/// attached (the mouse with 5 buttons and a wheel unless `SetMouseShape`
/// says otherwise) until a test unplugs the mouse (`SetMouseAttached`); game
/// controllers are attached by the test. Main thread only.
class HeadlessInputDevices final : public InputHub {
 public:
  explicit HeadlessInputDevices(MessageSystem& system) : InputHub(system) {}

  /// A key goes down or up (by scancode: USB HID usage below 256).
  void SetKey(Scancode scancode, bool down) { KeyChanged(scancode, down); }
  /// The mouse moves by (dx, dy).
  void MoveMouse(int32_t dx, int32_t dy) { MouseMoved(dx, dy); }
  /// The wheel turns by `notches` (away from the user positive).
  void TurnWheel(int32_t notches) { WheelTurned(notches * 120); }
  /// A mouse button goes down or up.
  void SetMouseButton(uint32_t index, bool down) { MouseButtonChanged(index, down); }
  /// The cursor is at a screen position.
  void PlaceCursor(Point screen) { CursorMovedTo(screen); }

  /// Attaches a game controller with these object counts (objects as
  /// `InputHub::GamepadObjects` lists them, axes over -32768..32767, every
  /// value 0, points of view centred); returns its instance.
  uint64_t AttachGamepad(const std::string& productName, uint32_t axes, uint32_t buttons, uint32_t povs);
  /// Detaches a controller: it leaves the enumeration, and reads of it fail.
  void DetachGamepad(uint64_t instance);
  /// Sets the value of a controller's object (by its index in the objects).
  void SetGamepadValue(uint64_t instance, uint32_t object, int32_t value);
  /// Sets the range of a controller's axis.
  void SetGamepadRange(uint64_t instance, uint32_t object, int32_t minimum, int32_t maximum);

  /// Plugs the mouse in or out. Unplugged, it leaves the enumeration; the
  /// system mouse still opens (as on a machine without a pointing device)
  /// and reports no movement.
  void SetMouseAttached(bool attached) { mouseAttached_ = attached; }

  std::vector<InputDeviceInfo> Enumerate() override;

  /// Where the program last moved the cursor (screen coordinates).
  std::optional<Point> lastCursorMove() const { return lastWarp_; }

  struct ScriptedGamepad;

 protected:
  std::vector<InputDeviceInfo> EnumerateGamepads() override;
  std::unique_ptr<GamepadSource> OpenGamepadSource(uint64_t instance) override;
  void WarpCursor(ManagedWindow& window, Point client) override;

 private:
  ScriptedGamepad* Find(uint64_t instance) const;

  std::vector<std::shared_ptr<ScriptedGamepad>> gamepads_;
  uint64_t nextInstance_ = 0x100;
  std::optional<Point> lastWarp_;
  bool mouseAttached_ = true;
};

}  // namespace platform
