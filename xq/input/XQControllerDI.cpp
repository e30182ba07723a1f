/*
 * Opens one platform input device of the requested kind and holds it for the controller's
 * lifetime. The constructor reports a failed open and a null window separately, but goes on after
 * a report that returns, so the other methods allow for a null device.
 */
#include "xq/input/XQControllerDI.h"

#include <cstddef>

#include "platform/InputDevices.h"
#include "xq/input/XQControllerManagerDI.h"
#include "xq/util/XQFatalError.h"

namespace {

// The results the device calls are checked against.
constexpr long S_OK = 0;
constexpr long E_FAIL = -1;

}  // namespace

XQControllerDI::XQControllerDI(const platform::Window* window, platform::InputDeviceKind kind,
                               std::uint32_t cooperativeFlags, std::uint64_t gamepadInstance)
    : m_cooperativeFlags(cooperativeFlags) {
  platform::InputDevices& input = XQControllerManagerDI::GetDirectInput();
  switch (kind) {
    case platform::InputDeviceKind::Keyboard:
      m_device = input.OpenKeyboard(window);
      break;
    case platform::InputDeviceKind::Mouse:
      m_device = input.OpenMouse(window);
      break;
    case platform::InputDeviceKind::Gamepad:
      m_device = input.OpenGamepad(gamepadInstance, window);
      break;
  }
  long hr = m_device ? S_OK : E_FAIL;
  XQ_ASSERT(hr == S_OK);
  // The cooperative level binds the device to its window.
  hr = window ? S_OK : E_FAIL;
  XQ_ASSERT(hr == S_OK);
}

XQControllerDI::~XQControllerDI() {
  // Null when the open failed and the report returned.
  if (m_device) m_device->Unacquire();
}

bool XQControllerDI::Acquire() {
  XQ_ASSERT(GetDevice() != NULL);
  if (!m_device) return false;
  // Any other result, whatever its cause, counts as not acquired.
  return m_device->Acquire() == platform::InputResult::Ok;
}
