#pragma once
// OpenGL contexts of the SDL backend: a 3.3 core context on the device
// window (made able to carry one), or on a hidden window of its own when the
// device is made without a window.

#include <memory>
#include <vector>

#include "platform/gl/GlContext.h"

namespace platform {

class SdlDesktop;
class MessageSystem;

class SdlGlDisplay final : public GlDisplay {
 public:
  SdlGlDisplay(SdlDesktop& desktop, MessageSystem& system) : desktop_(desktop), system_(system) {}

  std::vector<GpuDisplayMode> Modes() override;
  GpuDisplayMode CurrentMode() override;
  std::unique_ptr<GlContext> CreateContext(Window* window) override;

 private:
  SdlDesktop& desktop_;
  MessageSystem& system_;
};

}  // namespace platform
