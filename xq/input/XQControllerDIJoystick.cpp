/*
 * Copies a game controller's capabilities and object names once, in the constructor, and answers
 * name queries from those copies. Axes are found by type, buttons by their position in the list.
 * The lists do not change after construction, so a reference to a name in them lasts as long as
 * the controller.
 */
#include "xq/input/XQControllerDIJoystick.h"

#include "xq/util/XQFatalError.h"

namespace {

// A lasting object, as the name queries return references.
const std::u16string kNoName;

// An assertion whose text is given as the framework's reports word it.
void Check(bool condition, const char* file, int line, const char* text) {
  if (!condition) XQFatalError(file, line, "Assert failure: (%s)", text);
}

}  // namespace

XQControllerDIJoystick::XQControllerDIJoystick(const platform::Window* window, std::uint64_t instance,
                                               std::uint32_t cooperativeFlags)
    : XQControllerDI(window, platform::InputDeviceKind::Gamepad, cooperativeFlags, instance) {
  platform::InputDevice* device = GetDevice();
  // The base constructor may have failed to open the device and gone on after its report; the
  // lists then stay empty.
  if (!device) return;
  if (!device->GetCapabilities(m_deviceCapabilities)) m_deviceCapabilities = platform::InputCapabilities{};
  for (const platform::InputObject& object : device->Objects()) {
    if (object.IsAxis()) m_axisObjectInstances.push_back(Object{object.type, XQWidenDeviceName(object.name)});
    if (object.IsButton())
      m_buttonObjectInstances.push_back(Object{object.type, XQWidenDeviceName(object.name)});
  }
}

void XQControllerDIJoystick::Update(float /*seconds*/) {}

const std::u16string& XQControllerDIJoystick::GetAxisName(platform::InputObjectType type) const {
  std::int32_t axis = -1;
  for (std::size_t i = 0; i < m_axisObjectInstances.size(); ++i) {
    // The first axis of a type wins when there are several.
    if (m_axisObjectInstances[i].type == type) {
      axis = static_cast<std::int32_t>(i);
      break;
    }
  }
  Check(axis >= 0, __FILE__, __LINE__, "axis >= 0");
  Check(axis < static_cast<std::int32_t>(m_axisObjectInstances.size()), __FILE__, __LINE__,
        "axis < (XQint32)m_axisObjectInstances.GetNumItems()");
  if (axis < 0) return kNoName;
  return m_axisObjectInstances[static_cast<std::size_t>(axis)].name;
}

const std::u16string& XQControllerDIJoystick::GetButtonName(std::uint32_t i) const {
  Check(i < m_deviceCapabilities.buttons, __FILE__, __LINE__, "i < m_deviceCapabilities.dwButtons");
  Check(i < m_buttonObjectInstances.size(), __FILE__, __LINE__, "i < m_buttonObjectInstances.GetNumItems()");
  // The two counts come from separate device calls, so both bounds must hold.
  if (i >= m_deviceCapabilities.buttons || i >= m_buttonObjectInstances.size()) return kNoName;
  return m_buttonObjectInstances[i].name;
}
