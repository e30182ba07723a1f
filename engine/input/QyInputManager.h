#pragma once
// The input manager over the platform's input devices.

#include "engine/input/QyBaseInputManager.h"
#include "platform/InputDevice.h"

namespace platform {
class InputDevices;
}  // namespace platform

/// Finds the attached keyboard, mouse and game controllers once, in its
/// `Init`, on the platform the application runs on, and opens them for the
/// application's render window; devices attached later are not found. The
/// engine has one (made by its bootstrap). Main thread only.
class QyInputManager : public QyBaseInputManager {
 public:
  QyInputManager();
  ~QyInputManager() override;

  /// The input manager; a fatal error when none exists.
  static QyInputManager& Get();
  /// The input manager, or null.
  static QyInputManager* Find() { return ms_pInstance; }

  /// The base `Init`, then the devices: 0 when the application has no
  /// platform to read them from, else 1 (devices that cannot be opened are
  /// left out).
  int Init() override;
  /// The base shutdown, then lets go of the platform's devices.
  void Shutdown() override;

  /// Makes, opens and adds the device of one enumerated entry; a device that
  /// cannot be opened is destroyed.
  void EnumDeviceCallback(const platform::InputDeviceInfo& device);

  /// The platform's input devices while initialised, else null.
  platform::InputDevices* GetInputDevices() const { return m_pInput; }

 private:
  static QyInputManager* ms_pInstance;
  platform::InputDevices* m_pInput = nullptr;
};
