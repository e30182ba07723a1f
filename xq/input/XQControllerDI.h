#pragma once
// A controller over one of the platform's input devices.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/InputDevice.h"
#include "xq/input/XQController.h"

namespace platform {
class Window;
}  // namespace platform

/// Cooperative flags of a controller's device, as the game gives them. The
/// platform's devices always share the device and follow the focus of their
/// window, whatever the flags.
enum : std::uint32_t {
  XQ_DISCL_EXCLUSIVE = 0x1,
  XQ_DISCL_NONEXCLUSIVE = 0x2,
  XQ_DISCL_FOREGROUND = 0x4,
  XQ_DISCL_BACKGROUND = 0x8,
  XQ_DISCL_NOWINKEY = 0x10,
};

/// A device's or object's name as a 16-bit text: each byte as one unit
/// (Latin-1), as the controller manager's list holds them.
inline std::u16string XQWidenDeviceName(const std::string& name) {
  std::u16string wide;
  wide.reserve(name.size());
  for (char c : name) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

/// A controller that owns one device of the platform, the system keyboard,
/// the system mouse or a game controller, opened for a window. Main thread
/// only.
class XQControllerDI : public XQController {
 public:
  /// Opens the device of `kind` for `window` (from the controller manager's
  /// input devices; a game controller by its instance); asserts "hr == S_OK"
  /// when it cannot be opened or there is no window.
  XQControllerDI(const platform::Window* window, platform::InputDeviceKind kind,
                 std::uint32_t cooperativeFlags, std::uint64_t gamepadInstance = 0);
  /// Lets the device go.
  ~XQControllerDI() override;

  /// Acquires the device: true when it is acquired now or was already
  /// (false while its window lacks the focus). Asserts "GetDevice() != NULL".
  bool Acquire();

  platform::InputDevice* GetDevice() const { return m_device.get(); }
  std::uint32_t GetCooperativeFlags() const { return m_cooperativeFlags; }

 private:
  std::unique_ptr<platform::InputDevice> m_device;
  std::uint32_t m_cooperativeFlags;
};
