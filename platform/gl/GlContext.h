#pragma once
// What the OpenGL device needs of the window system: a 3.3 core context on
// the device window, made current and swapped, and the window's frame. The
// window's place and size are the window system's (platform::Window::Place).
// The SDL backend implements it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GpuDevice.h"

namespace platform {

class Window;

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual bool MakeCurrent() = 0;
  /// Whether the context is current on the calling thread.
  virtual bool IsCurrent() const = 0;
  /// Leaves the calling thread without a current context.
  virtual void ReleaseCurrent() = 0;
  virtual void SwapBuffers() = 0;
  /// Waits for the vertical blank on each swap (1) or not (0).
  virtual void SetSwapInterval(int interval) = 0;
  virtual void SetFullScreenStyle(bool fullScreen) = 0;
};

/// The display as the window system reports it.
class GlDisplay {
 public:
  virtual ~GlDisplay() = default;
  virtual std::vector<GpuDisplayMode> Modes() = 0;
  virtual GpuDisplayMode CurrentMode() = 0;
  /// Makes a context on `window`; null when none can be made.
  virtual std::unique_ptr<GlContext> CreateContext(Window* window) = 0;
};

}  // namespace platform
