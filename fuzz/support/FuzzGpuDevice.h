#pragma once
// The recording device of the targets that make device resources.

#include "platform/GpuDevice.h"
#include "tests/support/TestPlatform.h"

/// The one recording device of a run, created on the first call. It keeps
/// no log of its calls: one device serves every input of a run, and a log
/// would grow without end.
inline TestGpuDevice& FuzzGpuDevice() {
  static TestGpuDevice device;
  [[maybe_unused]] static const bool created = [] {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 4;
    parameters.backBufferHeight = 4;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    device.SetKeepRecords(false);
    return true;
  }();
  return device;
}
