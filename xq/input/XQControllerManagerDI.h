#pragma once
// The controller manager of the PC platform.

#include <cstdint>
#include <memory>
#include <string>

#include "xq/containers/XQPtrArray.h"
#include "xq/input/XQControllerManager.h"

namespace platform {
class InputDevices;
}  // namespace platform

/// The controller manager over the PC's input devices (the platform's, in
/// place of DirectInput), created by the PC platform during start-up. It
/// lists the attached game controllers that have an X and a Y axis, for the
/// game's controls screen.
class XQControllerManagerDI : public XQControllerManager {
 public:
  /// An attached game controller.
  struct ControllerInfo {
    /// Copies the name (asserts "m_name").
    ControllerInfo(const char* name, std::uint64_t instance);
    virtual ~ControllerInfo() = default;

    std::unique_ptr<char[]> m_name;  ///< product name
    std::uint64_t m_instance;        ///< the platform's instance of the device
    std::u16string m_xAxisName;      ///< name of its X axis object
    std::u16string m_yAxisName;      ///< name of its Y axis object
  };

  /// Takes the input devices of the platform in force (asserts
  /// "!m_directInput"; "DirectInput8Create() failed!" when there is no
  /// platform) and lists the game controllers.
  XQControllerManagerDI();
  /// Lets go of the input devices and the list.
  ~XQControllerManagerDI() override;

  /// Empties the list and lists the attached game controllers again: each
  /// that can be opened and has both an X and a Y axis.
  void EnumerateJoysticks();

  std::uint32_t GetControllerInfoCount() const { return m_controllerInfos.GetCount(); }
  /// Entry `index`, or null beyond the count.
  const ControllerInfo* GetControllerInfo(std::uint32_t index) {
    return index < m_controllerInfos.GetCount() ? m_controllerInfos[index] : nullptr;
  }

  /// The input devices; asserts "m_directInput" (a manager exists).
  static platform::InputDevices& GetDirectInput();

 private:
  static platform::InputDevices* m_directInput;

  XQPtrArray<ControllerInfo> m_controllerInfos;
};
