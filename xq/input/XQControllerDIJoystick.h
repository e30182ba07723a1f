#pragma once
// A game controller, as the controls screen names its axes and buttons.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/InputDevice.h"
#include "xq/input/XQControllerDI.h"

/// One attached game controller opened for a window. The game keeps its
/// joystick controller empty: it reads no inputs, and serves the controls
/// screen the names of its axes and buttons. Main thread only.
class XQControllerDIJoystick : public XQControllerDI {
 public:
  /// Opens the controller of `instance` (from the controller manager's list)
  /// for `window` and copies its capabilities and its axis and button
  /// objects; asserts "hr == S_OK" when it cannot be opened.
  XQControllerDIJoystick(const platform::Window* window, std::uint64_t instance,
                         std::uint32_t cooperativeFlags);

  /// Reads nothing: the controller has no inputs.
  void Update(float seconds) override;

  /// The name of the controller's axis object of `type`: asserts "axis >= 0"
  /// when it has none (empty text after a report that returns).
  const std::u16string& GetAxisName(platform::InputObjectType type) const;
  /// The name of button `i`: asserts "i < m_deviceCapabilities.dwButtons"
  /// and "i < m_buttonObjectInstances.GetNumItems()" (empty text after a
  /// report that returns).
  const std::u16string& GetButtonName(std::uint32_t i) const;

  const platform::InputCapabilities& GetCapabilities() const { return m_deviceCapabilities; }

 private:
  struct Object {
    platform::InputObjectType type;
    std::u16string name;
  };

  platform::InputCapabilities m_deviceCapabilities;
  std::vector<Object> m_axisObjectInstances;
  std::vector<Object> m_buttonObjectInstances;
};
