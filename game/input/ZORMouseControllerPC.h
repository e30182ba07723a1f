#pragma once
// The game's mouse read through the framework's DirectInput mouse.

#include <cstdint>
#include <memory>

#include "game/input/ZORMouseController.h"

class XQControllerDIMouse;
class XQControllerManager;
class XQInputDIMouseAxis;
class XQInputDIMouseButton;
class XQInputDIMouseWheel;
namespace platform {
class Window;
}  // namespace platform

/// The PC mouse controller: a DirectInput mouse controller for the main
/// window (non-exclusive, foreground) registered with the controller
/// manager, with the inputs "mouse_x_axis", "mouse_y_axis",
/// "mouse_wheel_axis", "leftButton" and "rightButton". The position comes
/// from the engine's mouse (its cursor, truncated), the buttons from bits 4
/// and 5 of its button word, the wheel from the wheel input. Main thread
/// only.
class ZORMouseControllerPC : public ZORMouseController {
 public:
  /// Makes the device (asserts "pControllerManager") and centres the
  /// position on the screen of `screenWidth` x `screenHeight`.
  ZORMouseControllerPC(std::int32_t mode, const platform::Window* window, XQControllerManager* manager,
                       std::int32_t screenWidth, std::int32_t screenHeight);
  /// Takes the device out of the controller manager.
  ~ZORMouseControllerPC() override;

  /// Takes the device out of the controller manager, destroys it and makes
  /// a new one the same way.
  void RecreateDevice() override;
  /// True when the mouse has a wheel input.
  bool HasWheel() const override { return m_pWheelInput != nullptr; }
  /// True when the device exists and the machine has a mouse attached.
  bool HasMouse() const override;

  XQControllerDIMouse* GetDevice() const { return m_pMouseController.get(); }

 protected:
  void UpdatePosition() override;

 private:
  void CreateDevice();
  void DestroyDevice();

  const platform::Window* m_pWindow;
  XQControllerManager* m_pControllerManager;
  std::unique_ptr<XQControllerDIMouse> m_pMouseController;
  XQInputDIMouseWheel* m_pWheelInput = nullptr;
};
