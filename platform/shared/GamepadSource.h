#pragma once
// What a backend provides for one opened game controller.

#include <cstdint>
#include <vector>

#include "platform/InputDevice.h"

namespace platform {

/// A backend's opened game controller, under the shared acquisition logic
/// of `InputHub`. Main thread only.
class GamepadSource {
 public:
  virtual ~GamepadSource() = default;

  virtual const InputDeviceInfo& Info() const = 0;
  /// Axes, then buttons, then points of view.
  virtual const std::vector<InputObject>& Objects() const = 0;
  /// The range of an axis object; false for other objects.
  virtual bool GetRange(uint32_t objectId, int32_t& minimum, int32_t& maximum) = 0;
  /// Takes in what the controller reported since the last update.
  virtual void Update() = 0;
  /// One value per object (see `GamepadDevice::GetState`); false when the
  /// controller is gone.
  virtual bool Read(std::vector<int32_t>& values) = 0;
};

}  // namespace platform
