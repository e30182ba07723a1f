#pragma once
// A fixture for tests that draw deferred sections on OpenGL: the device
// (skipped without a context), a shader manager, and vertex and index
// buffers filled from vectors.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyRenderStreamRegistry.h"
#include "engine/draw/QyShaderManager.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlTestDevice.h"

/// Opens a `side` x `side` OpenGL device as the engine's device, with the
/// constants zeroed and no material remembered; closes it after the test.
template <std::uint32_t side>
class GlSectionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = glDevice.Open(side, side);
    if (!gl) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
    QyDeviceState::Get().SetDevice(gl);
    QyDeviceState::Get().ForgetBindings();
    QyDeviceState::Get().ZeroConstants(0, 0);
    QyForgetLastMaterial();
  }
  void TearDown() override {
    if (!gl) return;
    shaders.ReleaseAll();
    holders.clear();
    QyDeviceState::Get().SetDevice(nullptr);
    QyForgetLastMaterial();
    glDevice.Close();
  }

  /// A managed buffer holding `data` (an index buffer when `index`).
  template <typename T>
  QyD3dRenderStream* Holder(const std::vector<T>& data, bool index = false) {
    holders.push_back(index ? std::make_unique<QyD3dIndexRenderStream>()
                            : std::make_unique<QyD3dRenderStream>());
    QyD3dRenderStream& holder = *holders.back();
    holder.m_uiLength = static_cast<std::uint32_t>(data.size() * sizeof(T));
    holder.m_Pool = platform::GpuPool::Managed;
    holder.Create();
    std::memcpy(gl->LockBuffer(holder.m_hBuffer, 0, 0, 0), data.data(), holder.m_uiLength);
    gl->UnlockBuffer(holder.m_hBuffer);
    return &holder;
  }

  GlTestDevice glDevice;
  platform::GlGpuDevice* gl = nullptr;
  QyShaderManager shaders;
  std::vector<std::unique_ptr<QyD3dRenderStream>> holders;
};
