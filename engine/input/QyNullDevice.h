#pragma once
// The device that stands in every input slot that holds no device.

#include "engine/input/QyInputDevice.h"

/// A device of kind 0 (none): no names, no maps; its operations do nothing,
/// so its buttons and axes always read 0. It has none of the fields of a
/// kind (key tables, raw axes, cursor flags).
class QyNullDevice final : public QyInputDevice {
 public:
  QyNullDevice() : QyInputDevice(QY_INPUT_DEVICE_NONE) {}

  void SetupControls() override {}
  void ResetControls() override {}
  void Poll() override {}
};
