#pragma once
// The device the render-state shadow sends to.

#include "engine/draw/QyDeviceState.h"

/// The device of the one render-state shadow; null when there is none.
inline platform::GpuDevice* QyCurrentDevice() {
  return QyDeviceState::Get().GetDevice();
}
