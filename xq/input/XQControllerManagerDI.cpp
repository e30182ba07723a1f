/*
 * Keeps the one shared pointer to the platform's input devices and lists the game controllers that
 * have both an X and a Y axis. The constructor needs a platform in force and fills the list at
 * once; from then until destruction, other code reaches the devices through GetDirectInput. The
 * devices stay the platform's own, while the list entries belong to the manager.
 */
#include "xq/input/XQControllerManagerDI.h"

#include <cstdlib>

#include "platform/InputDevices.h"
#include "platform/Platform.h"
#include "xq/input/XQControllerDI.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

platform::InputDevices* XQControllerManagerDI::m_directInput = nullptr;

XQControllerManagerDI::ControllerInfo::ControllerInfo(const char* name, std::uint64_t instance)
    : m_name(XQStrDup(name)), m_instance(instance) {
  XQ_ASSERT(m_name);
}

XQControllerManagerDI::XQControllerManagerDI() {
  XQ_ASSERT(!m_directInput);
  platform::Platform* program = platform::CurrentPlatformOrNull();
  if (!program) {
    XQFatalError(__FILE__, __LINE__, "DirectInput8Create() failed!");
    return;
  }
  m_directInput = &program->input();
  EnumerateJoysticks();
}

XQControllerManagerDI::~XQControllerManagerDI() {
  // Lets a later manager pass the constructor's assertion.
  m_directInput = nullptr;
  m_controllerInfos.DeleteAll();
}

platform::InputDevices& XQControllerManagerDI::GetDirectInput() {
  XQ_ASSERT(m_directInput);
  if (!m_directInput) std::abort();  // a debugger let the failed check pass: there is nothing to return
  return *m_directInput;
}

void XQControllerManagerDI::EnumerateJoysticks() {
  // Destroys the entries that GetControllerInfo has handed out, so callers must fetch them again
  // after each listing.
  m_controllerInfos.DeleteAll();
  if (!m_directInput) return;
  for (const platform::InputDeviceInfo& device : m_directInput->Enumerate()) {
    if (device.kind != platform::InputDeviceKind::Gamepad) continue;
    // Opened only to read its objects; the device is let go at the end of each pass.
    std::unique_ptr<platform::GamepadDevice> opened = m_directInput->OpenGamepad(device.instance, nullptr);
    if (!opened) continue;
    ControllerInfo* controllerInfo = new ControllerInfo(device.productName.c_str(), device.instance);
    XQ_ASSERT(controllerInfo);
    bool hasX = false;
    bool hasY = false;
    for (const platform::InputObject& object : opened->Objects()) {
      if (object.type == platform::InputObjectType::XAxis) {
        controllerInfo->m_xAxisName = XQWidenDeviceName(object.name);
        hasX = true;
      } else if (object.type == platform::InputObjectType::YAxis) {
        controllerInfo->m_yAxisName = XQWidenDeviceName(object.name);
        hasY = true;
      }
    }
    if (hasX && hasY) {
      m_controllerInfos.Append(controllerInfo);
    } else {
      // Ownership passes to the list only through Append, so an entry lacking an axis is freed
      // here.
      delete controllerInfo;
    }
  }
}
