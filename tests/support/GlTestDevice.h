#pragma once

// An OpenGL device under SDL for the tests that draw on a real driver
// (llvmpipe with SDL_VIDEODRIVER=offscreen). The driver keeps allocations of
// its own, so leak checking is off while the device is open.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/gl/GlGpuDevice.h"
#include "platform/sdl/SdlPlatform.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

/// Ends the test when its OpenGL context cannot be made: a skip, or a failure
/// under CALVORN_REQUIRE_GL. The reason follows with <<, as after GTEST_SKIP().
#define SKIP_OR_FAIL_WITHOUT_GL()                                                           \
  return GTEST_MESSAGE_AT_(                                                                 \
      __FILE__, __LINE__,                                                                   \
      ::GlTestDevice::Required() ? "CALVORN_REQUIRE_GL is set and there is no OpenGL" : "", \
      ::GlTestDevice::Required() ? ::testing::TestPartResult::kFatalFailure                 \
                                 : ::testing::TestPartResult::kSkip)

class GlTestDevice {
 public:
  GlTestDevice() = default;
  GlTestDevice(const GlTestDevice&) = delete;
  GlTestDevice& operator=(const GlTestDevice&) = delete;
  ~GlTestDevice() { Close(); }

  /// Creates the device with a back buffer of the size given; null when this
  /// machine has no OpenGL 3.3 context.
  platform::GlGpuDevice* Open(std::uint32_t width, std::uint32_t height) {
    Close();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    m_open = true;
    m_sdl = platform::SdlPlatform::Create();
    m_gl = m_sdl ? dynamic_cast<platform::GlGpuDevice*>(&m_sdl->gpu()) : nullptr;
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = width;
    parameters.backBufferHeight = height;
    if (!m_gl ||
        m_gl->Create(platform::GpuVertexProcessing::Hardware, parameters) != platform::GpuResult::Ok) {
      m_gl = nullptr;
      Close();
    }
    return m_gl;
  }

  /// Destroys the device and the platform under it.
  void Close() {
    if (!m_open) return;
    if (m_gl) m_gl->Destroy();
    m_gl = nullptr;
    m_sdl.reset();
    m_open = false;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  static constexpr const char* kSkipReason = "no OpenGL 3.3 context here (set SDL_VIDEODRIVER=offscreen)";

  /// Whether a test that cannot make its OpenGL context fails rather than
  /// skips: CALVORN_REQUIRE_GL set to anything but 0 (CI sets it, so that
  /// the drawing tests cannot pass by skipping on a machine without Mesa).
  static bool Required() {
    const char* value = std::getenv("CALVORN_REQUIRE_GL");
    return value && *value && std::strcmp(value, "0") != 0;
  }

 private:
  bool m_open = false;
  std::unique_ptr<platform::SdlPlatform> m_sdl;
  platform::GlGpuDevice* m_gl = nullptr;
};
