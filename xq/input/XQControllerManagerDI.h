#pragma once
// The controller manager of the PC platform.

#include "xq/input/XQControllerManager.h"

/// The controller manager over the PC's input devices, created by the PC
/// platform during start-up.
class XQControllerManagerDI : public XQControllerManager {
 public:
  XQControllerManagerDI() = default;
};
