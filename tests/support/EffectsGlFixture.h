#pragma once
// A fixture for the post effects drawn on OpenGL: the device (skipped
// without a context), the texture, material, window, shader, blit,
// post-process and effect managers, and pixel reads of the back buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/effects/QyPostProcessManagerBase.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QyShaderManager.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/ShadowTestWorld.h"

/// Opens a `side` x `side` OpenGL device with the renderer's managers on it;
/// shuts them down after the test.
template <std::uint32_t side>
class EffectsGlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = glDevice.Open(side, side);
    if (!gl) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
    world = std::make_unique<ShadowTestWorld>(*gl);
    world->materials.PostInit();
    // The device starts with the states the material cache takes for granted.
    world->materials.SetDefaultRenderStates();
    blits.Init();
    world->windows.SetBackBufferSize(side, side);
    world->windows.SetRenderTargetSize(0, 0);
  }
  void TearDown() override {
    if (!world) return;
    post.ReleaseTargets();
    blits.Shutdown();
    shaders.ReleaseAll();
    world.reset();
    glDevice.Close();
  }

  /// Byte `channel` (0 blue, 1 green, 2 red, 3 alpha) of back-buffer pixel
  /// (x, y), rows from the top.
  std::uint8_t Pixel(std::uint32_t x, std::uint32_t y, std::uint32_t channel) {
    platform::GpuPicture picture;
    if (gl->ReadBackBuffer(picture) != platform::GpuResult::Ok || x >= picture.width || y >= picture.height) {
      ADD_FAILURE() << "no back buffer picture";
      return 0;
    }
    return picture.bgra[(static_cast<std::size_t>(y) * picture.width + x) * 4 + channel];
  }

  GlTestDevice glDevice;
  platform::GlGpuDevice* gl = nullptr;
  QyShaderManager shaders;
  std::unique_ptr<ShadowTestWorld> world;
  QyBlitManager blits;
  QyPostProcessManagerBase post;
  QySfxManager effects;
};
