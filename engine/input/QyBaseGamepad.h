#pragma once
// Base of the engine's game controllers.

#include "engine/input/QyInputDevice.h"

/// A device of kind 3 (gamepad); `QyGamepad` reads a real controller.
class QyBaseGamepad : public QyInputDevice {
 public:
  QyBaseGamepad() : QyInputDevice(QY_INPUT_DEVICE_GAMEPAD) {}
};
