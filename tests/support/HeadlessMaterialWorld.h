#pragma once

#include <gtest/gtest.h>

#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyTextureManager.h"
#include "platform/headless/HeadlessGpuDevice.h"

/// A test fixture with an 8 x 8 headless device made current, and the
/// texture, shader and material managers started on it; all taken down in
/// the reverse order.
class HeadlessMaterialWorld : public ::testing::Test {
 protected:
  HeadlessMaterialWorld() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 8;
    parameters.backBufferHeight = 8;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    textures.Init();
    textures.PostInit();
    materials.Init();
  }
  ~HeadlessMaterialWorld() override {
    materials.PreShutdown();
    materials.Shutdown();
    textures.UnbindAll();
    textures.PreShutdown();
    QyDeviceState::Get().SetDevice(nullptr);
  }

  platform::HeadlessGpuDevice device;
  QyTextureManager textures;
  QyShaderManager shaders;
  QyMaterialManager materials;
};
