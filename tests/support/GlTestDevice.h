#pragma once

// An OpenGL device under SDL for the tests that draw on a real driver
// (llvmpipe with SDL_VIDEODRIVER=offscreen). The driver keeps allocations of
// its own, so leak checking is off while the device is open.

#include <cstdint>
#include <memory>

#include "platform/gl/GlGpuDevice.h"
#include "platform/sdl/SdlPlatform.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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

 private:
  bool m_open = false;
  std::unique_ptr<platform::SdlPlatform> m_sdl;
  platform::GlGpuDevice* m_gl = nullptr;
};
